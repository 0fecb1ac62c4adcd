#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>

namespace {

using Words = std::vector<std::string>;

std::string currentFolder() {
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? folder : "";
}

}  // namespace

// The rules of Windows programs' command lines, as Explorer and consoles write them.
TEST(SplitCommandLine, FollowsTheRulesOfWindowsPrograms) {
    const struct {
        const char* line;
        Words words;
    } cases[] = {
        {"fix.exe", {"fix.exe"}},
        {"", {""}},
        {"fix.exe game.bin", {"fix.exe", "game.bin"}},
        {"\"C:\\Program Files\\fix.exe\" \"D:\\My Games\\game.bin\"", {"C:\\Program Files\\fix.exe", "D:\\My Games\\game.bin"}},
        {"\"C:\\a b\"\\fix.exe x", {"C:\\a b\\fix.exe", "x"}},      // quotes inside the name
        {"C:\\dir\\\"fix.exe x", {"C:\\dir\\fix.exe x"}},             // no escapes in the name
        {"fix.exe  a\t\tb   ", {"fix.exe", "a", "b"}},                // runs of spaces and tabs
        {"fix.exe a\\\\b \\c\\", {"fix.exe", "a\\\\b", "\\c\\"}},     // backslashes stand for themselves
        {"fix.exe \"C:\\games\\\\\"", {"fix.exe", "C:\\games\\"}},    // 2n before a quote: n, and it closes
        {"fix.exe a\\\"b", {"fix.exe", "a\"b"}},                      // 2n + 1: n and a quote
        {"fix.exe a\\\\\\\"b", {"fix.exe", "a\\\"b"}},
        {"fix.exe \"a\"\"b\"", {"fix.exe", "a\"b"}},                  // two quotes in a quoted part
        {"fix.exe a\"b c\"d e", {"fix.exe", "ab cd", "e"}},           // a quoted part inside a word
        {"fix.exe \"\" x", {"fix.exe", "", "x"}},
        {"fix.exe \"open", {"fix.exe", "open"}},                      // an unclosed quote ends with the line
        {"fix.exe \"C:\\Spiele\\Größe.bin\" Ж", {"fix.exe", "C:\\Spiele\\Größe.bin", "Ж"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

// What the restart writes comes back unchanged: paths with spaces, letters outside any code page,
// backslashes before the closing quote, and what no path holds but an argument may.
TEST(QuoteArgument, GivesTheArgumentBackThroughTheRules) {
    const struct {
        const char* argument;
        const char* quoted;
    } cases[] = {
        {"C:\\Program Files (x86)\\Game\\game.dat", "\"C:\\Program Files (x86)\\Game\\game.dat\""},
        {"C:\\Users\\Jürgen\\Spiele\\Straße 1\\data.bin", "\"C:\\Users\\Jürgen\\Spiele\\Straße 1\\data.bin\""},
        {"D:\\ゲーム\\データ.bin", "\"D:\\ゲーム\\データ.bin\""},
        {"E:\\Игры\\файл 😀.bin", "\"E:\\Игры\\файл 😀.bin\""},
        {"\\\\server\\share\\a b\\c.bin", "\"\\\\server\\share\\a b\\c.bin\""},
        {"C:\\folder\\", "\"C:\\folder\\\\\""},
        {"C:\\folder\\\\", "\"C:\\folder\\\\\\\\\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"tab\there", "\"tab\there\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteArgument(c.argument), c.quoted) << c.argument;
        EXPECT_EQ(SplitCommandLine("fix.exe " + QuoteArgument(c.argument)), (Words{"fix.exe", c.argument}))
            << c.argument;
    }
}

TEST(RestartParameters, NameTheEarlierProcessAndTheQuotedTarget) {
    const platform::ProcessId self{4294967295u, 18446744073709551615ull};
    const std::string target = "C:\\Program Files (x86)\\Spiel für alle\\data.bin";
    const std::string parameters = RestartParameters(target, self);
    EXPECT_EQ(parameters, "--after=4294967295:18446744073709551615 \"C:\\Program Files (x86)\\Spiel für alle\\data.bin\"");

    // The new instance reads it back (here with a POSIX full path, which stays as it is).
    const std::string posixTarget = "/srv/games/Spiel für alle/data.bin";
    StartArguments start = ReadStartArguments(
        SplitCommandLine("\"C:\\Program Files\\fix.exe\" " + RestartParameters(posixTarget, {1234, 133456789012345678ull})));
    EXPECT_TRUE(start.restarted);
    EXPECT_EQ(start.file, posixTarget);
    EXPECT_EQ(start.earlier.id, 1234u);
    EXPECT_EQ(start.earlier.creationTime, 133456789012345678ull);
}

TEST(ReadStartArguments, SelectsOneFileAndKnowsTheRestart) {
    const struct {
        Words words;
        std::string file;
        bool restarted;
    } cases[] = {
        {{"fix.exe"}, "", false},
        {{"fix.exe", "/games/data.bin"}, "/games/data.bin", false},
        {{"fix.exe", "data.bin"}, currentFolder() + "/data.bin", false},  // from the current folder
        {{"fix.exe", ""}, "", false},
        {{"fix.exe", "/games/a.bin", "/games/b.bin"}, "", false},  // more than one file: none
        {{"fix.exe", "--after=12:34", "/games/data.bin"}, "/games/data.bin", true},
        {{"fix.exe", "--after=4294967295:18446744073709551615", "/games/data.bin"}, "/games/data.bin", true},
        {{"fix.exe", "--after=12:34"}, currentFolder() + "/--after=12:34", false},  // a file of that name
        {{"fix.exe", "--after=12:34", ""}, "", false},
        {{"fix.exe", "--after=12", "/games/data.bin"}, "", false},
        {{"fix.exe", "--after=:34", "/games/data.bin"}, "", false},
        {{"fix.exe", "--after=12:", "/games/data.bin"}, "", false},
        {{"fix.exe", "--after=1x:34", "/games/data.bin"}, "", false},
        {{"fix.exe", "--after=4294967296:34", "/games/data.bin"}, "", false},  // beyond a process id
        {{"fix.exe", "--after=1:18446744073709551616", "/games/data.bin"}, "", false},
        {{"fix.exe", "--before=12:34", "/games/data.bin"}, "", false},
        {{"fix.exe", "--after=12:34", "/games/a.bin", "/games/b.bin"}, "", false},
    };
    for (const auto& c : cases) {
        StartArguments start = ReadStartArguments(c.words);
        std::string shown;
        for (const std::string& w : c.words) shown += "[" + w + "]";
        EXPECT_EQ(start.file, c.file) << shown;
        EXPECT_EQ(start.restarted, c.restarted) << shown;
    }
}
