/*
 * Checks generated BMP and ICO files field by field at their fixed header offsets. Each test takes
 * the whole file as a byte vector and asserts its exact size before reading fields through get32
 * and get16, which index without a bounds check.
 */
#include "tools/picture/picture.h"

#include <gtest/gtest.h>

namespace {

uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t get16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

}  // namespace

TEST(Picture, Is320By224In24BitsUncompressedBottomUp) {
    std::vector<uint8_t> file = PictureBitmapFile();
    // A row is 320 * 3 = 960 bytes, already a multiple of four and so unpadded; 960 * 224 =
    // 215040.
    ASSERT_EQ(file.size(), 14u + 40u + 215040u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(get32(file, 2), file.size());
    EXPECT_EQ(get32(file, 10), 54u);
    EXPECT_EQ(get32(file, 14), 40u);
    EXPECT_EQ(int32_t(get32(file, 18)), 320);
    EXPECT_EQ(int32_t(get32(file, 22)), 224);  // positive: bottom-up rows
    EXPECT_EQ(get16(file, 26), 1);
    EXPECT_EQ(get16(file, 28), 24);
    EXPECT_EQ(get32(file, 30), 0u);
    EXPECT_EQ(get32(file, 34), 215040u);
}

TEST(Icon, OneTrueColour32By32ImageWithMask) {
    std::vector<uint8_t> file = IconFile();
    // The image follows a 6-byte directory and one 16-byte entry; a mask row is 32 bits, or 4
    // bytes.
    const size_t image = 22, colours = 32 * 32 * 3, mask = 32 * 4;
    ASSERT_EQ(file.size(), image + 40 + colours + mask);
    EXPECT_EQ(get16(file, 0), 0);
    EXPECT_EQ(get16(file, 2), 1);  // icon
    EXPECT_EQ(get16(file, 4), 1);  // one image
    EXPECT_EQ(file[6], 32);
    EXPECT_EQ(file[7], 32);
    EXPECT_EQ(get16(file, 12), 24);
    EXPECT_EQ(get32(file, 14), 40 + colours + mask);
    EXPECT_EQ(get32(file, 18), image);
    EXPECT_EQ(get32(file, image + 8), 64u);  // colour rows and mask rows
    EXPECT_EQ(get16(file, image + 14), 24);
    // The round badge: corners transparent (mask bit set), centre opaque.
    const size_t maskStart = image + 40 + colours;
    EXPECT_EQ(file[maskStart] & 0x80, 0x80);             // bottom-left corner
    // Byte 2 of a mask row holds pixels 16 to 23, with the highest bit leftmost.
    EXPECT_EQ(file[maskStart + 16 * 4 + 2] & 0x80, 0);  // centre row, x = 16
}
