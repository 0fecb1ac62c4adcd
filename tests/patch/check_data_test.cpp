// The CRC-32 against zlib's; the check data block: its round trip, its exact layout, and every kind
// of damage counting as no block; and files told apart by it.
#include "patch/check_data.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "patch/crc32.h"
#include "patch/file_sum.h"
#include "support/ips_bytes.h"

namespace {

const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(Crc32, MatchesZlibAtEveryLengthAndAlignment) {
    std::vector<uint8_t> data(4096 + 64);
    std::mt19937 random(7);
    for (uint8_t& b : data) b = static_cast<uint8_t>(random());
    for (size_t start : {0u, 1u, 3u, 7u})
        for (size_t n : {0u, 1u, 7u, 8u, 9u, 63u, 1000u, 4096u}) {
            const uint8_t* p = data.data() + start;
            EXPECT_EQ(patch::crc32(0, p, n), ::crc32(0, p, static_cast<uInt>(n))) << start << " " << n;
        }
    EXPECT_EQ(patch::crc32(0, bytesOf("123456789"), 9), 0xCBF43926u);  // the published check value
}

TEST(Crc32, ContinuesOverPieces) {
    const std::string s = "The quick brown fox jumps over the lazy dog, twice over for length.";
    for (size_t cut = 0; cut <= s.size(); ++cut)
        EXPECT_EQ(patch::crc32(patch::crc32(0, bytesOf(s), cut), bytesOf(s) + cut, s.size() - cut),
                  patch::crc32(0, bytesOf(s), s.size()));
}

const patch::CheckData sample{{0x123456789ABull, 0xDEADBEEFu}, {16u << 20, 0x0000F00Du}, {}};

TEST(CheckData, RoundTripsAndHasItsLayout) {
    const std::string block = patch::encodeCheckData(sample);
    ASSERT_EQ(block.size(), patch::checkDataSize);
    EXPECT_EQ(block.substr(0, 57), "SPCHECK01" "00000123456789AB" "DEADBEEF" "0000000001000000" "0000F00D");
    char checksum[9];
    snprintf(checksum, sizeof checksum, "%08X", static_cast<unsigned>(::crc32(0, bytesOf(block), 57)));
    EXPECT_EQ(block.substr(57), checksum);

    patch::CheckData read;
    ASSERT_TRUE(patch::decodeCheckData(bytesOf(block + "trailing bytes"), block.size() + 14, read));
    EXPECT_TRUE(read.original == sample.original);
    EXPECT_TRUE(read.modified == sample.modified);
    EXPECT_EQ(block.find('\0'), std::string::npos);
    EXPECT_FALSE(read.afterHeader);
}

// Version 02: the CRC-32s from byte 512 on, for a headered ORIGINAL.
const patch::CheckData headered{
    {0x80200, 0x11111111u}, {0x80200, 0x22222222u}, patch::AfterHeader{0xABCDEF01u, 0x0000BEEFu}};

TEST(CheckData, HeaderedVersionRoundTripsAndHasItsLayout) {
    const std::string block = patch::encodeCheckData(headered);
    ASSERT_EQ(block.size(), patch::headeredCheckDataSize);
    EXPECT_EQ(block.substr(0, 73), "SPCHECK02" "0000000000080200" "11111111" "0000000000080200" "22222222"
                                   "ABCDEF01" "0000BEEF");
    char checksum[9];
    snprintf(checksum, sizeof checksum, "%08X", static_cast<unsigned>(::crc32(0, bytesOf(block), 73)));
    EXPECT_EQ(block.substr(73), checksum);

    patch::CheckData read;
    ASSERT_TRUE(patch::decodeCheckData(bytesOf(block), block.size(), read));
    EXPECT_TRUE(read.original == headered.original);
    EXPECT_TRUE(read.modified == headered.modified);
    ASSERT_TRUE(read.afterHeader);
    EXPECT_EQ(read.afterHeader->original, 0xABCDEF01u);
    EXPECT_EQ(read.afterHeader->modified, 0x0000BEEFu);

    std::vector<std::string> damaged = {block.substr(0, 80), block.substr(0, 65),
                                        block.substr(0, 7) + "01" + block.substr(9)};
    for (size_t at : {60u, 65u, 72u, 75u}) {
        std::string s = block;
        s[at] = s[at] == '0' ? '1' : '0';
        damaged.push_back(s);
    }
    for (const std::string& s : damaged) EXPECT_FALSE(patch::decodeCheckData(bytesOf(s), s.size(), read)) << s;
}

TEST(CheckData, DamagedOrMissingBlocksCountAsAbsent) {
    const std::string good = patch::encodeCheckData(sample);
    std::vector<std::string> damaged = {
        "",
        good.substr(0, 64),                 // cut
        "XPCHECK" + good.substr(7),         // another tag
        good.substr(0, 7) + "03" + good.substr(9),  // a version this reader does not know
        good.substr(0, 7) + "02" + good.substr(9),  // read as version 02, too short
    };
    for (size_t at : {9u, 20u, 40u, 56u, 60u, 64u}) {  // one digit changed: a field or the checksum
        std::string s = good;
        s[at] = s[at] == '0' ? '1' : '0';
        damaged.push_back(s);
    }

    for (const std::string& s : damaged) {
        patch::CheckData read = sample;
        read.original.size = 42;
        EXPECT_FALSE(patch::decodeCheckData(bytesOf(s), s.size(), read)) << s;
        EXPECT_EQ(read.original.size, 42u) << "left alone";
    }
}

}  // namespace

namespace {

using testing_ips::Bytes;

TEST(FileSum, TellsOriginalModifiedAndOtherFiles) {
    const Bytes original = testing_ips::filled(3 << 20, 0x11);  // several read blocks
    Bytes modified = original;
    modified[12345] = 0x22;
    Bytes longer = original;
    longer.push_back(0);
    const Bytes sameSizeOther = Bytes(original.size(), 0x33);

    testing_ips::TempFile o(original), m(modified);
    patch::CheckData data;
    patch::FileError error;
    ASSERT_TRUE(patch::sumFile(o.path(), data.original, error));
    ASSERT_TRUE(patch::sumFile(m.path(), data.modified, error));
    EXPECT_EQ(data.original.size, original.size());
    EXPECT_EQ(data.original.crc, ::crc32(0, original.data(), static_cast<uInt>(original.size())));

    const struct {
        Bytes content;
        patch::Match match;
    } cases[] = {{original, patch::Match::Original},
                 {modified, patch::Match::Modified},
                 {longer, patch::Match::Other},
                 {sameSizeOther, patch::Match::Other},
                 {Bytes{}, patch::Match::Other}};
    for (const auto& c : cases) {
        testing_ips::TempFile t(c.content);
        patch::Match match = patch::Match::Original;
        patch::FileSum sum;
        ASSERT_TRUE(patch::matchFile(t.path(), data, match, sum, error));
        EXPECT_EQ(match, c.match) << c.content.size();
        EXPECT_EQ(sum.size, c.content.size());
        EXPECT_EQ(sum.crc, ::crc32(0, c.content.data(), static_cast<uInt>(c.content.size())));
    }
}

TEST(FileSum, AMissingFileIsAnErrorNamingIt) {
    testing_ips::TempFile t(Bytes{1});
    const std::string missing = t.directory() + "/missing.bin";
    patch::FileError error;
    patch::FileSum sum;
    EXPECT_FALSE(patch::sumFile(missing, sum, error));
    EXPECT_EQ(error.action, patch::FileAction::Open);
    EXPECT_EQ(error.path, missing);
    patch::Match match;
    EXPECT_FALSE(patch::matchFile(missing, patch::CheckData{}, match, sum, error));
    EXPECT_EQ(error.path, missing);
}

}  // namespace

namespace {

patch::FileSum sumOf(const Bytes& bytes) {
    return {bytes.size(), static_cast<uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())))};
}

Bytes headerThen(uint8_t fill, const Bytes& data) {
    Bytes out(512 + data.size(), fill);
    std::copy(data.begin(), data.end(), out.begin() + 512);
    return out;
}

Bytes from512(const Bytes& bytes) { return Bytes(bytes.begin() + 512, bytes.end()); }

// The verdicts by the check data, for a patch made for a file without a copier header and for one
// made for a headered dump: a header's own bytes never count, and a file of another header size or
// with other data is another file.
TEST(FileSum, TellsTheFileWithAndWithoutACopierHeader) {
    const Bytes plain = testing_ips::filled(2048, 0x21), plainPatched = testing_ips::filled(2100, 0x22);
    const patch::CheckData forPlain{sumOf(plain), sumOf(plainPatched), {}};
    const Bytes dump = headerThen(0xAA, testing_ips::filled(2048, 0x31));  // 2560 bytes
    const Bytes dumpPatched = headerThen(0xAA, testing_ips::filled(2048, 0x32));
    const patch::CheckData forDump{sumOf(dump), sumOf(dumpPatched),
                                   patch::AfterHeader{sumOf(from512(dump)).crc, sumOf(from512(dumpPatched)).crc}};
    Bytes otherData = headerThen(0x01, plain);
    otherData.back() ^= 1;
    Bytes shortHeader(plain);
    shortHeader.insert(shortHeader.begin(), 256, 0);
    using M = patch::Match;
    const struct {
        const char* name;
        const patch::CheckData* check;
        Bytes content;
        M match;
        int64_t shift;
    } cases[] = {
        {"the plain file", &forPlain, plain, M::Original, 0},
        {"the plain file patched", &forPlain, plainPatched, M::Modified, 0},
        {"a header, then the plain file", &forPlain, headerThen(0x01, plain), M::OriginalAfterHeader, 512},
        {"another header, then the plain file", &forPlain, headerThen(0xFF, plain), M::OriginalAfterHeader, 512},
        {"a header, then the plain file patched", &forPlain, headerThen(0x01, plainPatched), M::ModifiedAfterHeader, 512},
        {"a header, then other data", &forPlain, otherData, M::Other, 0},
        {"a 256-byte header", &forPlain, shortHeader, M::Other, 0},
        {"the plain file without 512 bytes", &forPlain, from512(plain), M::Other, 0},
        {"the dump", &forDump, dump, M::Original, 0},
        {"the dump with another header", &forDump, headerThen(0x00, from512(dump)), M::OriginalOtherHeader, 0},
        {"the patched dump with another header", &forDump, headerThen(0x00, from512(dumpPatched)),
         M::ModifiedOtherHeader, 0},
        {"the dump without its header", &forDump, from512(dump), M::OriginalWithoutHeader, -512},
        {"the patched dump without its header", &forDump, from512(dumpPatched), M::ModifiedWithoutHeader, -512},
        {"the dump patched", &forDump, dumpPatched, M::Modified, 0},
        {"another file of the dump's data size", &forDump, testing_ips::filled(2048, 0x33), M::Other, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_ips::TempFile t(c.content);
        patch::Match match = M::Other;
        patch::FileSum sum;
        patch::FileError error;
        ASSERT_TRUE(patch::matchFile(t.path(), *c.check, match, sum, error));
        EXPECT_EQ(match, c.match);
        EXPECT_EQ(patch::headerShift(match), c.shift);
        EXPECT_TRUE(sum == sumOf(c.content));
    }
}

// Reading back: the whole file, or everything after a header that the patch's file lacks.
TEST(FileSum, ReadsBackPastAHeader) {
    const Bytes made = testing_ips::filled(3000, 0x44);
    testing_ips::TempFile whole(made), afterHeader(headerThen(0x99, made));
    EXPECT_EQ(patch::patchedFileProblem(whole.path(), sumOf(made)), "");
    EXPECT_EQ(patch::patchedFileProblem(afterHeader.path(), sumOf(made), true), "");
    EXPECT_NE(patch::patchedFileProblem(afterHeader.path(), sumOf(made)), "");
    EXPECT_NE(patch::patchedFileProblem(whole.path(), sumOf(made), true), "");
}

}  // namespace
