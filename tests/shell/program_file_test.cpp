#include "shell/program_file.h"

#include <gtest/gtest.h>

// The folder goes by the system's separators (tests/platform checks both sides'); the last
// extension goes whatever it is.
TEST(BaseName, DropsFolderAndLastExtension) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/games/patch.exe", "patch"},
        {"/games/my.game.fix.exe", "my.game.fix"},
        {"patch", "patch"},
        {"/fix.com", "fix"},
        {"/dotted.dir/patch", "patch"},  // the dot of a folder is no extension
        {"/srv/share/.hidden", ""},      // everything before the last dot
        {"/games/patch.", "patch"},
    };
    for (const auto& c : cases) EXPECT_EQ(BaseName(c.path), c.expected) << c.path;
}
