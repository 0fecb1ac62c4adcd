#include "shell/BaseName.h"

#include <gtest/gtest.h>

TEST(BaseName, DropsFolderAndLastExtension) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\games\\patch.exe", "patch"},
        {"C:\\games\\my.game.fix.exe", "my.game.fix"},
        {"patch", "patch"},
        {"D:\\fix.com", "fix"},
        {"C:fix.final.exe", "fix.final"},            // drive-relative
        {"Z:/tmp/run/fix.exe", "fix"},               // forward slashes
        {"C:\\dotted.dir\\patch", "patch"},          // the dot of a folder is no extension
        {"\\\\server\\share\\.hidden", ""},          // everything before the last dot
        {"C:\\games\\patch.", "patch"},
    };
    for (const auto& c : cases) EXPECT_EQ(BaseName(c.path), c.expected) << c.path;
}
