// File names and the program's path on the POSIX side; windows_driver.cpp checks the Windows side.
#include "platform/path.h"

#include <gtest/gtest.h>
#include <unistd.h>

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
    EXPECT_EQ(platform::fileNameOf(path), "platform_tests");
}
