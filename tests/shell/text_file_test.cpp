#include "shell/TextFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

class TextFileTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/textfile.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + folder_).c_str()); }

    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = folder_ + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }

    std::string folder_;
};

}  // namespace

TEST_F(TextFileTest, WholeFileWithLineEndingsUnchanged) {
    std::string text = "first\r\nsecond\nthird\r";
    EXPECT_EQ(TextFileContent(write("a.txt", text).c_str()), text);
}

TEST_F(TextFileTest, EndsAtTheFirstZeroByte) {
    EXPECT_EQ(TextFileContent(write("a.txt", std::string("before\0after\0", 13)).c_str()), "before");
    EXPECT_EQ(TextFileContent(write("b.txt", std::string("\0rest", 5)).c_str()), "");
}

TEST_F(TextFileTest, EmptyMissingOrUnreadableGivesEmptyText) {
    EXPECT_EQ(TextFileContent(write("empty.txt", "").c_str()), "");
    EXPECT_EQ(TextFileContent((folder_ + "/missing.txt").c_str()), "");
    std::string folder = folder_ + "/folder.txt";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_EQ(TextFileContent(folder.c_str()), "");
}

TEST_F(TextFileTest, SingleByteTextPassesThrough) {
    std::string text = "caf\xE9 \xA9 \x80\xFF";
    EXPECT_EQ(TextFileContent(write("a.txt", text).c_str()), text);
}
