// Telling whether two paths name one file: by what the file system says, not by the spelling.
#include "platform/file_identity.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class FileIdentityTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/fileidentity.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        ASSERT_EQ(std::system(("mkdir " + folder_ + "/sub").c_str()), 0);
        write("file", "same bytes");
        write("copy", "same bytes");
        ASSERT_EQ(link(path("file").c_str(), path("hard link").c_str()), 0);
        ASSERT_EQ(symlink(path("file").c_str(), path("symbolic link").c_str()), 0);
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) {
        std::FILE* file = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    std::string folder_;
};

TEST_F(FileIdentityTest, OneFileUnderEveryName) {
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
    EXPECT_FALSE(platform::sameFile(path("missing").c_str(), path("missing").c_str())) << "nothing is no file";
}

TEST_F(FileIdentityTest, IdentityOfWhatIsThere) {
    platform::FileIdentity file, link;
    ASSERT_TRUE(platform::fileIdentity(path("file").c_str(), file));
    ASSERT_TRUE(platform::fileIdentity(path("hard link").c_str(), link));
    EXPECT_EQ(file, link);
    EXPECT_FALSE(platform::fileIdentity(path("missing").c_str(), file));
}

}  // namespace
