/*
 * Writes small files into a fresh temporary folder and compares the text read back from them.
 */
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
        // mkdtemp fills in the X's in place, so the pattern is a writable array and is copied only
        // afterwards.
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

// What the memo would show: no text is an empty memo.
std::string content(const std::string& path) {
    // The result is built from a char pointer, so it stops at the first zero byte whatever follows
    // in the buffer.
    TextBuffer text = TextFileContent(path.c_str());
    return text ? text.get() : "";
}

}  // namespace

TEST_F(TextFileTest, WholeFileWithLineEndingsUnchanged) {
    std::string text = "first\r\nsecond\nthird\r";
    EXPECT_EQ(content(write("a.txt", text)), text);
}

TEST_F(TextFileTest, EndsAtTheFirstZeroByte) {
    // The explicit length keeps the zero bytes; without it the string would end at the first one
    // and the file would hold only "before".
    EXPECT_EQ(content(write("a.txt", std::string("before\0after\0", 13))), "before");
    EXPECT_EQ(content(write("b.txt", std::string("\0rest", 5))), "");
}

TEST_F(TextFileTest, EmptyMissingOrUnreadableGivesEmptyText) {
    EXPECT_EQ(content(write("empty.txt", "")), "");
    EXPECT_EQ(content(folder_ + "/missing.txt"), "");
    std::string folder = folder_ + "/folder.txt";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_EQ(content(folder), "");
}

TEST_F(TextFileTest, SingleByteTextPassesThrough) {
    // These bytes are not valid UTF-8, so a decoding step would show up as a difference.
    std::string text = "caf\xE9 \xA9 \x80\xFF";
    EXPECT_EQ(content(write("a.txt", text)), text);
}
