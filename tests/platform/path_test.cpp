// File names, the program's path, full paths and the temporary folder on the POSIX side;
// windows_driver.cpp checks the Windows side.
#include "platform/path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "path_cases.h"

TEST(Path, NameFolderAndExtension) {
    for (const PathCase& c : posixCases) {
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
    // Ties the test to its executable's name: renaming the test program means changing this
    // string.
    EXPECT_EQ(platform::fileNameOf(path), "platform_tests");
}

TEST(Path, FullPathFromTheCurrentFolder) {
    char folder[4096];
    // Kept both to build the expected paths and to return to at the end.
    ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
    EXPECT_EQ(platform::fullPath("/games/data.bin"), "/games/data.bin");
    EXPECT_EQ(platform::fullPath("data.bin"), std::string(folder) + "/data.bin");
    EXPECT_EQ(platform::fullPath("sub/data.bin"), std::string(folder) + "/sub/data.bin");
    // The root already ends in "/", so simply adding "/" and the name would give "//data.bin".
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(platform::fullPath("data.bin"), "/data.bin");
    // The current folder belongs to the whole process, so later tests would otherwise run in "/".
    ASSERT_EQ(chdir(folder), 0);
}

TEST(Path, TemporaryFolderEndsInASeparator) {
    const char* old = std::getenv("TMPDIR");
    // Copied because setenv and unsetenv may invalidate the text getenv pointed to; afterwards
    // `old` only tells whether the variable was set.
    const std::string kept = old ? old : "";
    const struct {
        const char* tmpdir;  // null: unset
        const char* folder;
    } cases[] = {{"/var/scratch", "/var/scratch/"}, {"/var/scratch/", "/var/scratch/"}, {"", "/tmp/"}, {nullptr, "/tmp/"}};
    // A separator is added only where it is missing, and an empty TMPDIR counts as unset.
    for (const auto& c : cases) {
        if (c.tmpdir)
            setenv("TMPDIR", c.tmpdir, 1);
        else
            unsetenv("TMPDIR");
        EXPECT_EQ(platform::temporaryFolder(), c.folder) << (c.tmpdir ? c.tmpdir : "unset");
    }
    if (old)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
}
