// The CRC-32 against zlib's; the check data block: its round trip, its exact layout, and every kind
// of damage counting as no block.
#include "patch/check_data.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "patch/crc32.h"
#include "support/ips_bytes.h"

namespace {

// The pointer borrows the string's buffer, so it is good only while that string lives unchanged;
// for a temporary that means the end of the full expression.
const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(Crc32, MatchesZlibAtEveryLengthAndAlignment) {
    std::vector<uint8_t> data(4096 + 64);
    std::mt19937 random(7);
    for (uint8_t& b : data) b = static_cast<uint8_t>(random());
    // The furthest read is start 7 plus 4096 bytes, 4103 in all, inside the 4160 allocated.
    // Lengths 7, 8 and 9 lie on both sides of eight bytes, and length 0 must give back the
    // starting value, as zlib does.
    for (size_t start : {0u, 1u, 3u, 7u})
        for (size_t n : {0u, 1u, 7u, 8u, 9u, 63u, 1000u, 4096u}) {
            const uint8_t* p = data.data() + start;
            EXPECT_EQ(patch::crc32(0, p, n), ::crc32(0, p, static_cast<uInt>(n))) << start << " " << n;
        }
    EXPECT_EQ(patch::crc32(0, bytesOf("123456789"), 9), 0xCBF43926u);  // the published check value
}

TEST(Crc32, ContinuesOverPieces) {
    const std::string s = "The quick brown fox jumps over the lazy dog, twice over for length.";
    // Both ends count: cut 0 makes the first piece empty and cut s.size() the second, and an empty
    // piece must leave the running value as it is.
    for (size_t cut = 0; cut <= s.size(); ++cut)
        EXPECT_EQ(patch::crc32(patch::crc32(0, bytesOf(s), cut), bytesOf(s) + cut, s.size() - cut),
                  patch::crc32(0, bytesOf(s), s.size()));
}

const patch::CheckData sample{{0x123456789ABull, 0xDEADBEEFu}, {16u << 20, 0x0000F00Du}};

TEST(CheckData, RoundTripsAndHasItsLayout) {
    const std::string block = patch::encodeCheckData(sample);
    ASSERT_EQ(block.size(), patch::checkDataSize);
    // Tag and version take 9 characters, then each size 16 and each CRC 8: 9 + 16 + 8 + 16 + 8 =
    // 57.
    EXPECT_EQ(block.substr(0, 57), "SPCHECK01" "00000123456789AB" "DEADBEEF" "0000000001000000" "0000F00D");
    char checksum[9];
    // The checksum covers those 57 characters as text, not the numbers they stand for; its eight
    // digits and the closing null fill the buffer.
    snprintf(checksum, sizeof checksum, "%08X", static_cast<unsigned>(::crc32(0, bytesOf(block), 57)));
    EXPECT_EQ(block.substr(57), checksum);

    patch::CheckData read;
    ASSERT_TRUE(patch::decodeCheckData(bytesOf(block + "trailing bytes"), block.size() + 14, read));
    EXPECT_TRUE(read.original == sample.original);
    EXPECT_TRUE(read.modified == sample.modified);
    EXPECT_EQ(block.find('\0'), std::string::npos);
}

TEST(CheckData, DamagedOrMissingBlocksCountAsAbsent) {
    const std::string good = patch::encodeCheckData(sample);
    std::vector<std::string> damaged = {
        "",
        good.substr(0, 64),                 // cut
        "XPCHECK" + good.substr(7),         // another tag
        good.substr(0, 7) + "02" + good.substr(9),  // a version this reader does not know
    };
    // Offsets 9 and 20 fall in the original size, 40 in the modified size, 56 on the last digit of
    // the modified CRC, 60 and 64 in the checksum.
    for (size_t at : {9u, 20u, 40u, 56u, 60u, 64u}) {  // one digit changed: a field or the checksum
        std::string s = good;
        // The swap yields a different digit that is still valid hex, so the mismatch with the
        // checksum is what gives the damage away.
        s[at] = s[at] == '0' ? '1' : '0';
        damaged.push_back(s);
    }

    for (const std::string& s : damaged) {
        patch::CheckData read = sample;
        // The sample has no size of 42, so a decoder that wrote fields before it had checked the
        // whole block would show here.
        read.original.size = 42;
        EXPECT_FALSE(patch::decodeCheckData(bytesOf(s), s.size(), read)) << s;
        EXPECT_EQ(read.original.size, 42u) << "left alone";
    }
}

}  // namespace
