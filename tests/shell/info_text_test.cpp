/*
 * Compares the memo text built from a name and a byte count with exact strings.
 */
#include "shell/info_text.h"

#include <gtest/gtest.h>

// "bites" is the system's own text, spelling included.
TEST(DefaultMemoText, SixLinesWithSizeAndExeName) {
    EXPECT_EQ(DefaultMemoText("fix.final", 323090),
              " The following executable patch was created by\r\n"
              " Corvane's Halvex program!\r\n"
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
