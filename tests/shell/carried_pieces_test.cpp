// The pieces the program reads from its own resources (registered here in the POSIX side's table
// as module 0, the program) and the files beside it that take precedence.
#include "shell/carried_pieces.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <string>

#include "patch/pieces.h"
#include "platform/resource.h"
#include "tests/platform/temp_folder.h"

namespace {

void carry(uint32_t type, const char* name, const std::string& bytes) {
    // The table keeps the address: the bytes live as long as the test program, and stay put.
    static std::deque<std::string> kept;
    kept.push_back(bytes);
    platform::addResource(0, type, name, {kept.back().data(), static_cast<uint32_t>(kept.back().size())});
}

std::string bitmap(int32_t width, int32_t height, uint16_t bits, uint32_t compression, size_t pixelBytes) {
    std::string b(40 + pixelBytes, '\x11');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = static_cast<char>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<uint32_t>(width));
    put32(8, static_cast<uint32_t>(height));
    b[12] = 1, b[13] = 0;
    b[14] = static_cast<char>(bits), b[15] = 0;
    put32(16, compression);
    return b;
}

// One sequence: the table only grows, so the absent pieces come first.
TEST(CarriedPieces, ReadWholePiecesAndIgnoreDamagedOnes) {
    EXPECT_FALSE(CarriedText(512 * 1024).has_value());
    EXPECT_FALSE(CarriedCheckData().has_value());
    EXPECT_FALSE(CarriedPictureIsWhole(patch::pictureResource));

    const std::string polish = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\n\xE6\x97\xA5\xE6\x9C\xAC";
    carry(patch::rtData, patch::textResource, polish);
    EXPECT_EQ(CarriedText(512 * 1024).value_or("none"), "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\n\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_FALSE(CarriedText(polish.size() - 1).has_value()) << "a text beyond the limit";
    carry(patch::rtData, patch::textResource, "cut \xC5");
    EXPECT_FALSE(CarriedText(512 * 1024).has_value()) << "a text that is not UTF-8";

    const patch::CheckData check{{100, 0x12345678u}, {200, 0x9ABCDEF0u}};
    std::string block = patch::encodeCheckData(check);
    carry(patch::rtData, patch::checkDataResource, block);
    ASSERT_TRUE(CarriedCheckData().has_value());
    EXPECT_TRUE(CarriedCheckData()->modified == check.modified);
    block[20] = block[20] == '0' ? '1' : '0';
    carry(patch::rtData, patch::checkDataResource, block);
    EXPECT_FALSE(CarriedCheckData().has_value()) << "check data whose checksum fails";

    const struct {
        std::string bytes;
        bool whole;
    } pictures[] = {
        {bitmap(320, 224, 24, 0, 320 * 3 * 224), true},
        {bitmap(321, -2, 24, 0, 964 * 2), true},  // rows padded to four bytes, top-down
        {bitmap(321, 2, 24, 0, 964 * 2 - 1), false},
        {bitmap(320, 224, 32, 0, 320 * 4 * 224), false},
        {bitmap(320, 224, 24, 1, 320 * 3 * 224), false},
        {bitmap(0, 224, 24, 0, 0), false},
        {bitmap(320, 0, 24, 0, 0), false},
        {bitmap(100000, 1, 24, 0, 300000), false},
        {bitmap(320, 224, 24, 0, 0).substr(0, 39), false},
    };
    for (const auto& p : pictures) {
        carry(patch::rtBitmap, patch::pictureResource, p.bytes);
        EXPECT_EQ(CarriedPictureIsWhole(patch::pictureResource), p.whole) << p.bytes.size();
    }
}

// BaseName.txt in the start directory comes first, then the one in the program's folder; a folder
// of that name is no file.
TEST(CarriedPieces, FilesBesideTheProgramStartDirectoryFirst) {
    TempFolder start("start"), own("own");
    const std::string program = own.path("fix.exe");
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(start.path("").c_str()), 0);
    EXPECT_EQ(BesideFile(program, "fix.txt"), "");
    own.write("fix.txt", "own");
    EXPECT_EQ(BesideFile(program, "fix.txt"), own.path("fix.txt"));
    start.write("fix.txt", "start");
    EXPECT_EQ(BesideFile(program, "fix.txt"), "fix.txt");
    ASSERT_EQ(mkdir(start.path("fix.xm").c_str(), 0755), 0);
    EXPECT_EQ(BesideFile(program, "fix.xm"), "");
    own.write("fix.xm", "own");
    EXPECT_EQ(BesideFile(program, "fix.xm"), own.path("fix.xm"));
    EXPECT_EQ(chdir(previous), 0);
    free(previous);
}

}  // namespace
