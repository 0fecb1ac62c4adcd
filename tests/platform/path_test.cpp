// File names on the POSIX side: only "/" separates folders. The Windows side's rules ("\", "/" and
// the drive's ":") are checked under Wine by windows_driver.cpp.
#include "platform/path.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(Path, NameFolderAndExtension) {
    const struct {
        const char* path;
        const char* name;
        const char* folder;
        const char* withoutExtension;
    } cases[] = {
        {"/games/patch.exe", "patch.exe", "/games/", "/games/patch"},
        {"/games/my.game.fix.exe", "my.game.fix.exe", "/games/", "/games/my.game.fix"},
        {"patch", "patch", "", "patch"},
        {"/dotted.dir/patch", "patch", "/dotted.dir/", "/dotted.dir/patch"},  // a folder's dot
        {"/srv/share/.hidden", ".hidden", "/srv/share/", "/srv/share/"},       // all before the dot
        {"/games/patch.", "patch.", "/games/", "/games/patch"},
        {"/games/", "", "/games/", "/games/"},
        {"", "", "", ""},
        {"C:\\games\\fix.v1.exe", "C:\\games\\fix.v1.exe", "", "C:\\games\\fix.v1"},  // one name here
        {"a:b\\c.d", "a:b\\c.d", "", "a:b\\c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::fileNameOf(c.path), c.name) << c.path;
        EXPECT_EQ(platform::folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(platform::withoutExtension(c.path), c.withoutExtension) << c.path;
    }
}

TEST(Path, ProgramPathIsThisTestsFile) {
    std::string path = platform::programPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path[0], '/');
    EXPECT_EQ(access(path.c_str(), X_OK), 0) << path;
    EXPECT_EQ(platform::fileNameOf(path), "platform_tests");
}
