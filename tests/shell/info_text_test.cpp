#include "shell/info_text.h"

#include <gtest/gtest.h>

#include "version.h"

// "bites" is the system's own text, spelling included.
TEST(DefaultMemoText, SixLinesWithSizeAndExeName) {
    EXPECT_EQ(DefaultMemoText("fix.final", 323090),
              " The following executable patch was created by\r\n"
              " selfpatch version " SELFPATCH_VERSION "!\r\n"
              " Parameters:\r\n"
              " Date of creation: 03/2/2017 7:5:4      \r\n"
              " The size of the patch: 323090 bites\r\n"
              " Name of patch: fix.final.exe");
}

TEST(DefaultMemoText, SizeHasNoSeparatorsAndLastLineNoBreak) {
    // This size is 2^32, which a 32-bit value would cut to 0.
    std::string text = DefaultMemoText("fix", 4294967296LL);
    EXPECT_NE(text.find(" The size of the patch: 4294967296 bites\r\n"), std::string::npos);
    // Skipping the last CRLF leaves the final line; a trailing break would leave nothing.
    EXPECT_EQ(text.substr(text.rfind("\r\n") + 2), " Name of patch: fix.exe");
}

// The addresses are settings of the build: a line whose address is empty is left out, and the
// empty line before them with both.
TEST(AboutText, LeavesOutLinesWithoutAnAddress) {
    const std::string head = "The following executable patch was created by\r\nselfpatch version " SELFPATCH_VERSION;
    const struct {
        const char *website, *forum, *rest;
    } cases[] = {
        {"https://a.test/", "https://a.test/forum", "\r\n\r\nWebsite: https://a.test/\r\nForum: https://a.test/forum"},
        {"https://a.test/", "", "\r\n\r\nWebsite: https://a.test/"},
        {"", "https://a.test/forum", "\r\n\r\nForum: https://a.test/forum"},
        {"", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AboutText(c.website, c.forum), head + c.rest) << c.website << c.forum;
}
