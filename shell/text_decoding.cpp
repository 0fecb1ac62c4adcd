#include "shell/text_decoding.h"

#include "platform/code_page.h"
#include "platform/unicode.h"

namespace {

bool startsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

const std::string_view utf8Mark("\xEF\xBB\xBF", 3), littleEndianMark("\xFF\xFE", 2), bigEndianMark("\xFE\xFF", 2);

// The UTF-16 units after the byte order mark; an odd last byte is dropped.
platform::Utf16 utf16Units(std::string_view bytes, bool bigEndian) {
    platform::Utf16 units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const unsigned first = static_cast<unsigned char>(bytes[i]);
        const unsigned second = static_cast<unsigned char>(bytes[i + 1]);
        const unsigned unit = bigEndian ? first << 8 | second : second << 8 | first;
        if (unit == 0) break;
        units.push_back(static_cast<platform::Utf16Unit>(unit));
    }
    return units;
}

}  // namespace

TextEncoding DetectTextEncoding(std::string_view bytes) {
    if (startsWith(bytes, utf8Mark)) return TextEncoding::Utf8;
    if (startsWith(bytes, littleEndianMark)) return TextEncoding::Utf16LittleEndian;
    if (startsWith(bytes, bigEndianMark)) return TextEncoding::Utf16BigEndian;
    const std::string_view text = bytes.substr(0, bytes.find('\0'));
    bool high = false;
    for (char c : text) high = high || static_cast<unsigned char>(c) > 127;
    return high && platform::isValidUtf8(text) ? TextEncoding::Utf8 : TextEncoding::CodePage;
}

std::string WithCrLf(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

std::string DecodeText(std::string_view bytes) {
    switch (DetectTextEncoding(bytes)) {
    case TextEncoding::Utf8:
        if (startsWith(bytes, utf8Mark)) bytes.remove_prefix(utf8Mark.size());
        // Bytes after a zero are not looked at; a broken sequence there, or in a text with a byte
        // order mark, shows as the replacement character.
        return WithCrLf(platform::toUtf8(platform::toUtf16(bytes.substr(0, bytes.find('\0')))));
    case TextEncoding::Utf16LittleEndian:
        return WithCrLf(platform::toUtf8(utf16Units(bytes, false)));
    case TextEncoding::Utf16BigEndian:
        return WithCrLf(platform::toUtf8(utf16Units(bytes, true)));
    case TextEncoding::CodePage:
        break;
    }
    return WithCrLf(platform::fromSystemCodePage(bytes.substr(0, bytes.find('\0'))));
}
