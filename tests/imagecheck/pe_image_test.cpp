#include "tools/imagecheck/pe_image.h"

#include "patch/container.h"

#include <gtest/gtest.h>

namespace {

uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void set16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

const size_t pe = 0x40, optional = pe + 24, sections = optional + 0xE0;
const size_t sizeOfImage = optional + 56;
size_t section(int i) { return sections + size_t(i) * 40; }

// A minimal PE32 image: .text (file 0x200, memory 0x1000) and .rsrc (file 0x400, memory 0x2000),
// each 0x200 bytes in the file, the last byte of .rsrc not zero.
std::vector<uint8_t> image() {
    std::vector<uint8_t> b(0x600, 0x90);
    std::fill(b.begin(), b.begin() + 0x200, 0);
    b[0] = 'M';
    b[1] = 'Z';
    set32(b, 0x3C, pe);
    b[pe] = 'P';
    b[pe + 1] = 'E';
    set16(b, pe + 4, 0x14C);
    set16(b, pe + 6, 2);
    set16(b, pe + 20, 0xE0);
    set16(b, optional, 0x10B);
    set32(b, optional + 32, 0x1000);
    set32(b, optional + 36, 0x200);
    set32(b, sizeOfImage, 0x3000);
    const uint32_t layout[2][4] = {{0x180, 0x1000, 0x200, 0x200}, {0x1F0, 0x2000, 0x200, 0x400}};
    for (int i = 0; i < 2; ++i) {
        for (int field = 0; field < 4; ++field) set32(b, section(i) + 8 + size_t(field) * 4, layout[i][field]);
    }
    b.back() = 0xAB;
    return b;
}

}  // namespace

TEST(PadWithZeroTail, GrowsTheLastSectionByOneAlignmentUnit) {
    std::vector<uint8_t> b = image(), before = b;
    std::string error;
    ASSERT_TRUE(PadWithZeroTail(b, error)) << error;
    EXPECT_EQ(b.size(), 0x800u);
    EXPECT_TRUE(patch::endsInFourZeros(b.data(), b.size()));
    EXPECT_EQ(get32(b, section(1) + 16), 0x400u);  // raw size
    EXPECT_EQ(get32(b, section(1) + 8), 0x400u);   // virtual size covers the raw bytes
    EXPECT_EQ(get32(b, sizeOfImage), 0x3000u);
    // Only the last section's header and the appended zeros changed.
    EXPECT_TRUE(std::equal(before.begin() + 0x200, before.end(), b.begin() + 0x200));
    EXPECT_TRUE(std::all_of(b.begin() + 0x600, b.end(), [](uint8_t x) { return x == 0; }));
}

TEST(PadWithZeroTail, ImageSizeFollowsAGrownSection) {
    std::vector<uint8_t> b = image();
    set32(b, optional + 36, 0x1000);  // a file alignment as large as a page
    std::string error;
    ASSERT_TRUE(PadWithZeroTail(b, error)) << error;
    EXPECT_EQ(get32(b, section(1) + 8), 0x1200u);
    EXPECT_EQ(get32(b, sizeOfImage), 0x4000u);
}

TEST(PadWithZeroTail, LeavesAnImageThatEndsInZerosAlone) {
    std::vector<uint8_t> b = image();
    std::fill(b.end() - 4, b.end(), 0);
    std::vector<uint8_t> before = b;
    std::string error;
    ASSERT_TRUE(PadWithZeroTail(b, error)) << error;
    EXPECT_EQ(b, before);
}

TEST(PadWithZeroTail, RefusesWhatItCannotPadSafely) {
    std::string error;
    std::vector<uint8_t> overlay = image();
    overlay.push_back(1);  // data after the last section
    EXPECT_FALSE(PadWithZeroTail(overlay, error));

    std::vector<uint8_t> swapped = image();  // last in the file, but not last in memory
    set32(swapped, section(0) + 12, 0x2000);
    set32(swapped, section(1) + 12, 0x1000);
    EXPECT_FALSE(PadWithZeroTail(swapped, error));

    std::vector<uint8_t> notPe = image();
    notPe[0] = 'X';
    EXPECT_FALSE(PadWithZeroTail(notPe, error));

    std::vector<uint8_t> pe64 = image();
    set16(pe64, optional, 0x20B);
    EXPECT_FALSE(PadWithZeroTail(pe64, error));

    std::vector<uint8_t> tiny(10, 0);
    EXPECT_FALSE(PadWithZeroTail(tiny, error));
}

TEST(ImageCheck, FindsOnlyTheWholeMarker) {
    const uint8_t marker[] = {0, 0, 0, 0, 'P', 'A', 'T', 'C', 'H'};
    std::vector<uint8_t> b(100, 0x41);
    EXPECT_EQ(patch::findMarker(b.data(), b.size()), -1);
    std::copy(marker + 1, marker + 9, b.begin() + 10);  // only three zeros before the header
    EXPECT_EQ(patch::findMarker(b.data(), b.size()), -1);
    std::copy(marker, marker + 8, b.end() - 8);  // cut off at the end
    EXPECT_EQ(patch::findMarker(b.data(), b.size()), -1);
    std::copy(marker, marker + 9, b.begin() + 40);
    EXPECT_EQ(patch::findMarker(b.data(), b.size()), 40);

    const uint8_t bps[] = {0, 0, 0, 0, 'B', 'P', 'S', '1'};
    std::vector<uint8_t> c(100, 0x41);
    std::copy(bps + 1, bps + 8, c.begin() + 10);  // only three zeros before the header
    EXPECT_EQ(patch::findMarker(c.data(), c.size()), -1);
    std::copy(bps, bps + 7, c.end() - 7);  // cut off at the end
    EXPECT_EQ(patch::findMarker(c.data(), c.size()), -1);
    std::copy(bps, bps + 8, c.begin() + 60);
    patch::PatchFormat format = patch::PatchFormat::Ips;
    EXPECT_EQ(patch::findMarker(c.data(), c.size(), &format), 60);
    EXPECT_EQ(format, patch::PatchFormat::Bps);
}
