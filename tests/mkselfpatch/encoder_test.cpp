// The encoder on pairs built in memory: every patch, applied with the engine's record walk,
// must be well formed (ascending offsets, no record at 0x454F46, nothing beyond 0x100FFFD) and
// turn ORIGINAL into MODIFIED; the sizes show the merging and RLE decisions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "patch/apply.h"
#include "tools/mkselfpatch/encoder.h"
#include "tools/mkselfpatch/verify.h"

namespace {

using Bytes = std::vector<uint8_t>;
using mkselfpatch::Encoded;

// The standard fixes the output of mt19937 for a given seed, so each run sees the same bytes and
// the expected patch sizes can be exact.
Bytes randomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

// A byte that differs from `b`.
uint8_t other(uint8_t b) { return static_cast<uint8_t>(b ^ 0x5A); }

struct Read {
    std::vector<patch::Record> records;
    Bytes target;
};

// Checks the stream's form record by record.
struct FormCheck final : patch::RecordSink {
    // A reference, so the records land directly in the caller's Read, which must outlive this
    // object.
    std::vector<patch::Record>& records;
    explicit FormCheck(std::vector<patch::Record>& r) : records(r) {}
    bool record(uint32_t, const patch::Record& r) override {
        EXPECT_GE(r.length(), 1u) << "empty record at " << r.offset;
        if (!records.empty()) {
            EXPECT_GT(r.offset, records.back().offset) << "not ascending";
        }
        // This is the last position the record writes. Offsets have 24 bits and lengths 16, so the
        // furthest one is 0xFFFFFF + 0xFFFF - 1 = 0x100FFFD.
        EXPECT_LE(size_t{r.offset} + r.length() - 1, 0x100FFFDu);
        records.push_back(r);
        return true;
    }
};

// Applies the patch to `original` with the engine's record walk, checking the stream's form on
// the way.
Read readBack(const Bytes& patchBytes, const Bytes& original) {
    Read read;
    read.target = original;
    EXPECT_EQ(std::string(patchBytes.begin(), patchBytes.begin() + 5), "PATCH");
    // The reader starts behind the five header bytes and counts its position from there, which is
    // why 5 is added again below.
    patch::RecordReader reader(patchBytes.data() + 5, patchBytes.size() - 5);
    patch::MemoryTarget target(read.target);
    FormCheck form(read.records);
    EXPECT_TRUE(patch::applyRecords(reader, target, &form).ok());
    // This also catches a record at 0x454F46: its offset reads as "EOF", the walk stops there, and
    // the rest of the patch is left over.
    EXPECT_EQ(reader.position() + 5, patchBytes.size()) << "bytes after EOF";
    return read;
}

struct Pair {
    Bytes original;
    Bytes modified;
};

struct Case {
    const char* name;
    // A function rather than a finished pair, so the files of 16 MiB and more exist only while
    // their own test runs.
    std::function<Pair()> make;
    int records;      // expected record count, -1: not fixed
    long patchSize;   // expected patch size in bytes, -1: not fixed
    int rleRecords;   // expected RLE records, -1: not fixed
};

Pair edits(size_t size, std::vector<size_t> positions) {
    Pair p{randomBytes(size, 7), {}};
    p.modified = p.original;
    for (size_t at : positions) p.modified[at] = other(p.original[at]);
    return p;
}

Pair run(size_t size, size_t at, size_t length, uint8_t fill) {
    Pair p{randomBytes(size, 8), {}};
    p.modified = p.original;
    std::fill_n(p.modified.begin() + static_cast<std::ptrdiff_t>(at), length, fill);
    return p;
}

// An offset is stored as three bytes, high byte first, and 45 4F 46 are the letters "EOF". A
// record starting here would be taken for the end of the patch.
constexpr size_t eof = 0x454F46;
constexpr size_t big = 0x470000;  // past the "EOF" offset and one record beyond

// Sizes add up from 5 for "PATCH", 5 + n for a data record of n bytes, 8 for an RLE record and 3
// for "EOF". Two changed bytes with 5 unchanged between them cost 5 + 7 = 12 as one record and 6 +
// 6 = 12 as two, and the tie goes to one record; with 6 between them it is 13 against 12. A run of
// 3 costs 8 either way and stays data.
const Case cases[] = {
    {"scattered single bytes", [] { return edits(4096, {10, 300, 301, 2000, 4095}); }, 4, 5 + 4 * 5 + 5 + 3, 0},
    {"gap of 4 merges", [] { return edits(4096, {100, 105}); }, 1, 5 + 5 + 6 + 3, 0},
    {"gap of 5 merges at equal size", [] { return edits(4096, {100, 106}); }, 1, 5 + 5 + 7 + 3, 0},
    {"gap of 6 stays apart", [] { return edits(4096, {100, 107}); }, 2, 5 + 12 + 3, 0},
    {"run of 3 is data", [] { return run(4096, 50, 3, 0xEE); }, 1, 5 + 5 + 3 + 3, 0},
    {"run of 9 is RLE", [] { return run(4096, 50, 9, 0xEE); }, 1, 5 + 8 + 3, 1},
    {"run of 100000 is cut into RLE records", [] { return run(300000, 1000, 100000, 0); }, 2, 5 + 16 + 3, 2},
    {"run of 13 inside changed data stays data",
     [] {
         Pair p = edits(4096, {});
         for (size_t i = 100; i < 120; ++i) p.modified[i] = other(p.original[i]);
         std::fill_n(p.modified.begin() + 103, 13, 0xEE);
         // The original gets a value other than 0xEE here, so that each byte of the run counts as
         // changed. One record costs 5 + 20 = 25, and splitting costs 8 + 8 + 9 = 25 as well, so
         // the data stays whole.
         for (size_t i = 103; i < 116; ++i) p.original[i] = 0x11;
         return p;
     },
     1, 5 + 5 + 20 + 3, 0},
    {"run of 14 inside changed data splits it",
     [] {
         Pair p = edits(4096, {});
         for (size_t i = 100; i < 121; ++i) p.modified[i] = other(p.original[i]);
         std::fill_n(p.modified.begin() + 103, 14, 0xEE);
         // One byte more tips the balance: 5 + 21 = 26 as one record against 8 + 8 + 9 = 25 when
         // split.
         for (size_t i = 103; i < 117; ++i) p.original[i] = 0x11;
         return p;
     },
     3, 5 + (5 + 3) + 8 + (5 + 4) + 3, 1},
    {"unchanged bytes inside a run cost nothing",
     [] {
         Pair p = run(4096, 0, 0, 0);
         std::fill_n(p.original.begin() + 500, 1000, 0);
         std::fill_n(p.modified.begin() + 500, 1000, 0);
         // Only the two ends of the zeros differ. Two data records would cost 6 + 6 = 12, while
         // one RLE record across the 998 unchanged bytes costs 8.
         p.original[500] = p.original[1499] = 1;
         return p;
     },
     1, 5 + 8 + 3, 1},
    {"data longer than a record",
     [] {
         // Three full records hold 3 * 65535 = 196605 bytes, so a fourth is needed.
         Pair p{randomBytes(200000, 9), randomBytes(200000, 10)};
         return p;
     },
     4, -1, -1},
    {"growth with zeros writes only the last byte",
     [] {
         Pair p{randomBytes(1000, 11), {}};
         p.modified = p.original;
         // Writing past the end of a file leaves zeros in between, so the one byte at 49999 is
         // enough to give the file its length and content.
         p.modified.resize(50000, 0);
         return p;
     },
     1, 5 + 6 + 3, 0},
    {"growth with data and a run",
     [] {
         Pair p{randomBytes(1000, 12), {}};
         p.modified = p.original;
         Bytes tail = randomBytes(3000, 13);
         p.modified.insert(p.modified.end(), tail.begin(), tail.end());
         p.modified.resize(10000, 0x33);
         return p;
     },
     2, 5 + 5 + 3000 + 8 + 3, 1},
    {"change at 0x454F45", [] { return edits(big, {eof - 1}); }, 1, 5 + 6 + 3, 0},
    {"change at 0x454F46 starts a byte earlier", [] { return edits(big, {eof}); }, 1, 5 + 7 + 3, 0},
    {"changes at 0x454F45 and 0x454F46", [] { return edits(big, {eof - 1, eof}); }, 1, 5 + 7 + 3, 0},
    {"run at 0x454F46 gets a data record in front", [] { return run(big, eof, 100, 0xEE); }, 2, -1, 1},
    {"run at 0x454F46 after its own fill byte",
     [] {
         Pair p = run(big, eof, 100, 0xEE);
         // The byte before is already right, but including it lets the run start at 0x454F45 at no
         // cost: an RLE record takes 8 bytes for 100 or for 101.
         p.original[eof - 1] = p.modified[eof - 1] = 0xEE;
         return p;
     },
     1, 5 + 8 + 3, 1},
    {"long change whose cut would fall on 0x454F46",
     [] {
         Pair p = edits(big, {});
         // The change is 100 + 65535 bytes long and needs two records. A first record of 100 bytes
         // would put the second on 0x454F46, so the cut must fall later, which costs nothing
         // extra.
         for (size_t i = eof - 100; i < eof + 65535; ++i) p.modified[i] = other(p.original[i]);
         return p;
     },
     2, 5 + 10 + 100 + 65535 + 3, 0},
    {"identical files", [] { return edits(4096, {}); }, 0, 8, 0},
    {"empty files", [] { return Pair{}; }, 0, 8, 0},
    {"growth of an empty file", [] { return Pair{{}, {0, 0, 7}}; }, 1, 5 + 5 + 1 + 3, 0},
    {"MODIFIED up to the last writable position",
     [] {
         Pair p{Bytes(1000, 0), Bytes(0x100FFFE, 0)};
         p.modified[0x1000000] = 1;
         // back() is position 0x100FFFD, reached only by a record of full length at the highest
         // offset, 0xFFFFFF. That same record also covers the change at 0x1000000.
         p.modified.back() = 2;
         return p;
     },
     1, 5 + 5 + 65535 + 3, 0},
    {"change above 0xFFFFFF in a large file",
     [] {
         Pair p{Bytes(0x1100000, 0), {}};
         p.modified = p.original;
         // No record can start above 0xFFFFFF, so it starts there and carries 0x12 bytes, the
         // unchanged ones included, up to 0x1000010.
         p.modified[0x1000010] = 1;
         return p;
     },
     1, 5 + 5 + 0x12 + 3, 0},
    {"run reaching past 0xFFFFFF with a change above it",
     [] {
         Pair p{Bytes(0x1010000, 0), {}};
         p.modified = p.original;
         std::fill(p.modified.begin() + 0xFFFF00, p.modified.begin() + 0x1000100, 0xEE);
         // Only a record starting at or below 0xFFFFFF can reach this byte, so the run cannot be
         // one RLE record to its end: a data record has to take over its last part.
         p.modified[0x1008000] = 1;
         return p;
     },
     2, -1, 1},
};

class MkselfpatchEncoder : public testing::TestWithParam<Case> {};

TEST_P(MkselfpatchEncoder, RoundTripsAndStaysSmall) {
    const Case& c = GetParam();
    Pair p = c.make();
    Encoded e = mkselfpatch::encodePatch(p.original, p.modified);
    ASSERT_EQ(e.status, Encoded::Status::Ok);
    Read read = readBack(e.patch.bytes, p.original);
    EXPECT_TRUE(read.target == p.modified) << "applying the patch does not give MODIFIED";
    EXPECT_EQ(e.patch.records, read.records.size());
    if (c.records >= 0) {
        EXPECT_EQ(read.records.size(), size_t(c.records));
    }
    if (c.patchSize >= 0) {
        EXPECT_EQ(long(e.patch.bytes.size()), c.patchSize);
    }
    if (c.rleRecords >= 0) {
        EXPECT_EQ(std::count_if(read.records.begin(), read.records.end(),
                                [](const patch::Record& r) { return r.isRle(); }),
                  c.rleRecords);
    }
    const patch::Status check = mkselfpatch::verifyPatch(e.patch.bytes, p.original, p.modified);
    EXPECT_TRUE(check.ok()) << check.error.reason;
}

// A test name may hold only letters, digits and underscores and must be unique, so two cases must
// not differ in punctuation alone. The cast is needed because isalnum is undefined for negative
// values.
INSTANTIATE_TEST_SUITE_P(Pairs, MkselfpatchEncoder, testing::ValuesIn(cases), [](const auto& p) {
    std::string name;
    for (const char* s = p.param.name; *s; ++s)
        name += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
    return name;
});

TEST(MkselfpatchRefuses, ShorterModified) {
    Bytes a(100, 1), b(99, 1);
    EXPECT_EQ(mkselfpatch::encodePatch(a, b).status, Encoded::Status::Shorter);
}

TEST(MkselfpatchRefuses, ChangesBeyondTheLastWritablePosition) {
    struct {
        Bytes original;
        size_t modifiedSize;
        size_t changeAt;  // in modified, or none
        uint64_t unreachable;
    } limits[] = {
        {Bytes(1000, 0), 0x100FFFF, SIZE_MAX, 0x100FFFE},          // growth one byte too far
        {Bytes(1000, 0), 0x100FFFF, 0x100FFF0, 0x100FFFE},         // data that runs past the limit
        {Bytes(0x1020000, 0), 0x1020000, 0x100FFFE, 0x100FFFE},    // a change right past it
        {Bytes(0x1020000, 0), 0x1020000, 0x101FFFF, 0x101FFFF},
    };
    for (auto& l : limits) {
        Bytes modified = l.original;
        modified.resize(l.modifiedSize, 0);
        if (l.changeAt != SIZE_MAX)
            std::fill(modified.begin() + static_cast<std::ptrdiff_t>(l.changeAt), modified.end(), 9);
        else
            modified.back() = 9;
        Encoded e = mkselfpatch::encodePatch(l.original, modified);
        EXPECT_EQ(e.status, Encoded::Status::Unreachable);
        // The position reported is that of the first changed byte out of reach, not of the limit.
        // In the last row the bytes from 0x100FFFE on are unchanged, so the answer is 0x101FFFF.
        EXPECT_EQ(e.unreachable, l.unreachable);
    }
}

// The smallest patch without overlapping records, by a plain search over where each record
// ends: cost(i) = skip an unchanged byte, or a data record [i, j), or an RLE record over equal
// bytes [i, j). Small random pairs over few byte values (so runs occur) must come out this small.
long smallestPatch(const Bytes& a, const Bytes& b) {
    const size_t n = b.size();
    // Beyond the end of a, zeros appear by themselves and count as unchanged, except the last
    // byte, which must be written for the file to get its length.
    auto changed = [&](size_t i) { return i < a.size() ? a[i] != b[i] : b[i] != 0 || i + 1 == n; };
    // cost[i] is the least number of bytes that encodes b from i to its end. Going backwards, each
    // cost[j] with j > i is final when cost[i] needs it.
    std::vector<long> cost(n + 1, 0);
    for (size_t i = n; i-- > 0;) {
        // LONG_MAX does not survive: the data record of one byte, tried next, is always possible.
        // For a = {0}, b = {1} it gives 5 + 1 + 0 = 6, and 14 with the header and EOF.
        long best = changed(i) ? LONG_MAX : cost[i + 1];
        for (size_t j = i + 1; j <= n; ++j) best = std::min(best, 5 + long(j - i) + cost[j]);
        for (size_t j = i + 1; j <= n && b[j - 1] == b[i]; ++j) best = std::min(best, 8 + cost[j]);
        cost[i] = best;
    }
    return 8 + cost[0];
}

TEST(MkselfpatchSize, MatchesTheSmallestPatchOnSmallPairs) {
    std::mt19937 rng(42);
    for (int round = 0; round < 3000; ++round) {
        // At most 60 bytes, plus up to 19 of growth, stay far below the length of a record and the
        // offset of "EOF", so the search can ignore those limits.
        size_t n = 1 + rng() % 60;
        int values = 1 + static_cast<int>(rng() % 3);
        Pair p;
        for (size_t i = 0; i < n; ++i) p.original.push_back(static_cast<uint8_t>(rng() % values));
        p.modified = p.original;
        for (auto& x : p.modified)
            if (rng() % 3 == 0) x = static_cast<uint8_t>(rng() % values);
        if (rng() % 4 == 0) p.modified.resize(n + rng() % 20, static_cast<uint8_t>(rng() % values));
        Encoded e = mkselfpatch::encodePatch(p.original, p.modified);
        ASSERT_EQ(e.status, Encoded::Status::Ok);
        Read read = readBack(e.patch.bytes, p.original);
        ASSERT_TRUE(read.target == p.modified) << "round " << round;
        ASSERT_EQ(long(e.patch.bytes.size()), smallestPatch(p.original, p.modified)) << "round " << round;
    }
}

TEST(MkselfpatchSelfCheck, CatchesAPatchThatIsWrong) {
    Pair p = edits(4096, {10, 20, 3000});
    Bytes patch = mkselfpatch::encodePatch(p.original, p.modified).patch.bytes;
    ASSERT_TRUE(mkselfpatch::verifyPatch(patch, p.original, p.modified).ok());

    Bytes wrongByte = patch;
    wrongByte[5 + 5] ^= 1;  // first data byte
    patch::Status check = mkselfpatch::verifyPatch(wrongByte, p.original, p.modified);
    EXPECT_EQ(check.kind, patch::Status::Kind::Invalid);
    EXPECT_NE(check.error.reason.find("differs from MODIFIED at position 0xA"), std::string::npos) << check.error.reason;

    Bytes cut(patch.begin(), patch.end() - 4);
    check = mkselfpatch::verifyPatch(cut, p.original, p.modified);
    EXPECT_EQ(check.kind, patch::Status::Kind::Invalid);
    EXPECT_NE(check.error.reason.find("before \"EOF\""), std::string::npos) << check.error.reason;

    Bytes grown = p.modified;
    grown.push_back(0);
    EXPECT_FALSE(mkselfpatch::verifyPatch(patch, p.original, grown).ok());
}

}  // namespace
