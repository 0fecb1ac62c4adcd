#include "shell/command_line.h"

#include <cstdint>

#include "platform/path.h"

namespace {

const char afterMarker[] = "--after=";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads a decimal number from `text` up to `end` (or the text's end) no greater than `limit`;
// returns false for anything else.
bool readNumber(const char*& text, char end, uint64_t limit, uint64_t& value) {
    value = 0;
    const char* start = text;
    for (; *text != end; ++text) {
        if (*text < '0' || *text > '9') return false;
        uint64_t digit = static_cast<uint64_t>(*text - '0');
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return text != start;
}

// Returns the decimal digits of `value`.
std::string decimal(uint64_t value) {
    char text[21];
    char* first = text + sizeof text - 1;
    *first = '\0';
    do *--first = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0);
    return first;
}

// Reads ID:CREATIONTIME, as RestartParameters writes it.
bool readProcessId(const char* text, platform::ProcessId& process) {
    uint64_t id = 0, created = 0;
    if (!readNumber(text, ':', UINT32_MAX, id) || !readNumber(++text, '\0', UINT64_MAX, created)) return false;
    process = {static_cast<uint32_t>(id), created};
    return true;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = line.size();

    // The program's name: no backslash rules, since a file name holds no double quote.
    std::string name;
    for (bool quoted = false; i < n && (quoted || !isBlank(line[i])); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else
            name += line[i];
    }
    words.push_back(name);

    for (;;) {
        while (i < n && isBlank(line[i])) ++i;
        if (i == n) break;
        std::string word;
        bool quoted = false;
        while (i < n && (quoted || !isBlank(line[i]))) {
            if (line[i] == '\\') {
                size_t backslashes = 0;
                while (i < n && line[i] == '\\') ++backslashes, ++i;
                if (i < n && line[i] == '"') {
                    word.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1) word += line[i++];  // an escaped quote
                } else {
                    word.append(backslashes, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    word += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                word += line[i++];
            }
        }
        words.push_back(word);
    }
    return words;
}

std::string QuoteArgument(const std::string& argument) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote is escaped by one more.
        if (c == '"') backslashes = backslashes * 2 + 1;
        quoted.append(backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // Backslashes before the closing quote are doubled, so that it stays a closing quote.
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

StartArguments ReadStartArguments(const std::vector<std::string>& words) {
    StartArguments start;
    if (words.size() == 2 && !words[1].empty()) {
        start.file = platform::fullPath(words[1]);
    } else if (words.size() == 3 && words[1].compare(0, sizeof afterMarker - 1, afterMarker) == 0 &&
               !words[2].empty() && readProcessId(words[1].c_str() + sizeof afterMarker - 1, start.earlier)) {
        start.file = platform::fullPath(words[2]);
        start.restarted = true;
    }
    return start;
}

std::string RestartParameters(const std::string& target, const platform::ProcessId& self) {
    std::string parameters = afterMarker;
    parameters += decimal(self.id);
    parameters += ':';
    parameters += decimal(self.creationTime);
    parameters += ' ';
    parameters += QuoteArgument(target);
    return parameters;
}
