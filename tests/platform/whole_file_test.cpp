// Reading a file whole: what the information memo, the music hand-off and the tools rely on.
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/file.h"

namespace {

// Makes a new folder for each test and removes it afterwards, so the file names used by different
// tests cannot clash.
class WholeFileTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/wholefile.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + folder_).c_str()); }

    // Binary mode and an explicit length let the bytes hold zeros and any line ending; returns the
    // full path for the read that follows.
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = folder_ + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }

    std::string folder_;
};

// What the memo shows: the text up to its first zero byte; no text is an empty memo.
std::string text(const std::string& path) {
    // The read's result is ignored, so a failed read shows up as whatever text the content then
    // gives, which the tests expect to be empty.
    platform::FileContent content;
    platform::readWholeFile(path.c_str(), content);
    return content.text();
}

// Goes by size() rather than a terminator, so bytes behind a zero are compared too.
std::string bytesOf(const platform::FileContent& content) {
    return std::string(reinterpret_cast<const char*>(content.data()), content.size());
}

}  // namespace

TEST_F(WholeFileTest, WholeFileWithLineEndingsUnchanged) {
    std::string bytes = "first\r\nsecond\nthird\r";
    std::string path = write("a.txt", bytes);
    EXPECT_EQ(text(path), bytes);
    // The same file is read through the other overload, which fills a plain vector.
    std::vector<uint8_t> vector;
    ASSERT_EQ(platform::readWholeFile(path.c_str(), vector), platform::WholeFile::Read);
    EXPECT_EQ(std::string(vector.begin(), vector.end()), bytes);
}

TEST_F(WholeFileTest, TextEndsAtTheFirstZeroByteButTheBytesGoOn) {
    // The length is given because the literal holds zeros: 7 bytes for "before" and its zero, 6
    // for "after" and its zero.
    std::string bytes("before\0after\0", 13);
    platform::FileContent content;
    ASSERT_EQ(platform::readWholeFile(write("a.txt", bytes).c_str(), content), platform::WholeFile::Read);
    EXPECT_STREQ(content.text(), "before");
    EXPECT_EQ(bytesOf(content), bytes);
    EXPECT_EQ(text(write("b.txt", std::string("\0rest", 5))), "");
}

TEST_F(WholeFileTest, SingleByteTextPassesThrough) {
    // These bytes are not valid UTF-8, so a conversion on the way would change them.
    std::string bytes = "caf\xE9 \xA9 \x80\xFF";
    EXPECT_EQ(text(write("a.txt", bytes)), bytes);
}

TEST_F(WholeFileTest, EmptyMissingOrUnreadableGivesEmptyContent) {
    platform::FileContent content;
    EXPECT_EQ(platform::readWholeFile(write("empty.txt", "").c_str(), content), platform::WholeFile::Read);
    EXPECT_EQ(content.size(), 0u);
    EXPECT_STREQ(content.text(), "");

    EXPECT_EQ(platform::readWholeFile((folder_ + "/missing.txt").c_str(), content), platform::WholeFile::Failed);
    // Must directly follow the failed read, before another call can change the last error.
    EXPECT_EQ(platform::lastError(), ENOENT);
    EXPECT_EQ(platform::readFailureText(platform::WholeFile::Failed), "No such file or directory");

    std::string folder = folder_ + "/folder.txt";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // POSIX lets a folder be opened for reading and refuses only the read itself, so a successful
    // open proves nothing.
    EXPECT_EQ(platform::readWholeFile(folder.c_str(), content), platform::WholeFile::Failed);
    EXPECT_EQ(text(folder), "");
}

TEST_F(WholeFileTest, AFailedReadLeavesNothingOfAnEarlierOne) {
    std::string path = write("a.txt", "0123456789");
    platform::FileContent content;
    ASSERT_EQ(platform::readWholeFile(path.c_str(), content), platform::WholeFile::Read);
    // The limit is 9 and the file has 10 bytes; the content of the read before must be gone.
    EXPECT_EQ(platform::readWholeFile(path.c_str(), content, 9), platform::WholeFile::TooLarge);
    EXPECT_EQ(content.size(), 0u);
    EXPECT_STREQ(content.text(), "");

    std::vector<uint8_t> vector{1, 2, 3};
    EXPECT_EQ(platform::readWholeFile(path.c_str(), vector, 9), platform::WholeFile::TooLarge);
    EXPECT_TRUE(vector.empty());
    // The limit is inclusive: 10 bytes pass a limit of 10.
    EXPECT_EQ(platform::readWholeFile(path.c_str(), vector, 10), platform::WholeFile::Read);
    EXPECT_EQ(vector.size(), 10u);
}
