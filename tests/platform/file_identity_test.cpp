// Telling whether two paths name one file: by what the file system says, not by the spelling.
#include "platform/file_identity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/platform/temp_folder.h"

namespace {

// Gives each test a fresh folder with one file under three names (itself, a hard link and a
// symbolic link), a copy with equal bytes, and a subfolder.
class FileIdentityTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running on a half-made folder.
    void SetUp() override {
        ASSERT_EQ(mkdir(path("sub").c_str(), 0700), 0);
        folder_.write("file", "same bytes");
        folder_.write("copy", "same bytes");
        ASSERT_EQ(link(path("file").c_str(), path("hard link").c_str()), 0);
        ASSERT_EQ(symlink(path("file").c_str(), path("symbolic link").c_str()), 0);
    }

    std::string path(const std::string& name) const { return folder_.path(name); }

    TempFolder folder_{"fileidentity"};
};

TEST_F(FileIdentityTest, OneFileUnderEveryName) {
    // The route through "sub/.." resolves only because SetUp made that folder: POSIX looks up each
    // step of a path.
    const char* const names[] = {"file", "./file", "sub/../file", "hard link", "symbolic link"};
    for (const char* name : names) EXPECT_TRUE(platform::sameFile(path("file").c_str(), path(name).c_str())) << name;
}

TEST_F(FileIdentityTest, OtherFilesAreOther) {
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"copy", "the same content in another file"},
        {"sub", "its folder"},
        {"missing", "a name for nothing"},
    };
    for (const auto& c : cases) EXPECT_FALSE(platform::sameFile(path("file").c_str(), path(c.name).c_str())) << c.why;
    // Equal spelling is not enough: with no file behind the name there is no identity to compare.
    EXPECT_FALSE(platform::sameFile(path("missing").c_str(), path("missing").c_str())) << "nothing is no file";
}

TEST_F(FileIdentityTest, IdentityOfWhatIsThere) {
    platform::FileIdentity file, link;
    ASSERT_TRUE(platform::fileIdentity(path("file").c_str(), file));
    ASSERT_TRUE(platform::fileIdentity(path("hard link").c_str(), link));
    // A hard link is a second directory entry for the same inode, so the two identities must be
    // equal.
    EXPECT_EQ(file, link);
    EXPECT_FALSE(platform::fileIdentity(path("missing").c_str(), file));
}

}  // namespace
