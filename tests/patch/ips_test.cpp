// The record reader over memory and over files, including streams cut at every kind of place.
#include "patch/ips.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/ips_bytes.h"

using namespace testing_ips;

namespace {

// `records` and `data` share their indexes, an RLE record giving an empty entry. When a record's
// data is cut, its head is kept without an entry, so `records` is then one longer.
struct Walk {
    std::vector<patch::Record> records;
    std::vector<Bytes> data;  // each data record's bytes, as read
    patch::Next last = patch::Next::Failed;
};

Walk walk(patch::ByteSource& source) {
    Walk w;
    patch::Record r;
    while ((w.last = patch::readRecord(source, r)) == patch::Next::Record) {
        w.records.push_back(r);
        Bytes data(r.size);
        // readRecord hands over the head alone, so the data must be read here, or the next call
        // would take it for a head. A shortage shows only at this point, hence Truncated after a
        // good head.
        if (r.size != 0 && source.read(data.data(), r.size) != r.size) {
            w.last = patch::Next::Truncated;
            break;
        }
        w.data.push_back(data);
    }
    return w;
}

Walk walkFile(const Bytes& bytes) {
    TempFile file(bytes);
    platform::File f;
    EXPECT_TRUE(f.open(file.path().c_str(), platform::File::Mode::ReadWriteShared));
    patch::FileSource source(f);
    return walk(source);
}

struct Case {
    const char* name;
    Bytes records;  // the bytes after "PATCH"
    std::vector<patch::Record> expected;
    patch::Next last;
};

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes dataRec(uint32_t offset, const Bytes& data) {
    Bytes b;
    addData(b, offset, data);
    return b;
}
Bytes rleRec(uint32_t offset, uint16_t run, uint8_t fill) {
    Bytes b;
    addRle(b, offset, run, fill);
    return b;
}
const Bytes eof = text("EOF");

patch::Record data(uint32_t offset, uint16_t size) { return {offset, size, 0, 0}; }
patch::Record rle(uint32_t offset, uint16_t run, uint8_t fill) { return {offset, 0, run, fill}; }

// Offsets and sizes are big-endian: 0, 0, 4, 0, 3 is offset 4 and size 3. With two data bytes
// behind it that record is still expected, since its head is whole and walk finds the cut. The
// bytes of 0x454F46 are the letters "EOF", so a data record there ends the stream and the one
// after it is not seen.
std::vector<Case> cases() {
    return {
        {"no records", eof, {}, patch::Next::End},
        {"data record", concat({dataRec(0x010203, {7, 8, 9}), eof}), {data(0x010203, 3)},
         patch::Next::End},
        {"RLE record", concat({rleRec(0x1000, 16, 0xAA), eof}), {rle(0x1000, 16, 0xAA)},
         patch::Next::End},
        {"RLE of length 0", concat({rleRec(0, 0, 0x55), eof}), {rle(0, 0, 0x55)}, patch::Next::End},
        {"largest fields", concat({rleRec(0xFFFFFF, 0xFFFF, 0xFF), dataRec(0xFFFFFF, filled(0xFFFF, 1)), eof}),
         {rle(0xFFFFFF, 0xFFFF, 0xFF), data(0xFFFFFF, 0xFFFF)}, patch::Next::End},
        {"offset 0x454F46 ends the stream", concat({dataRec(1, {1}), dataRec(0x454F46, {2, 3}), dataRec(5, {4})}),
         {data(1, 1)}, patch::Next::End},
        {"bytes after EOF are not read", concat({eof, text("garbage")}), {}, patch::Next::End},
        {"nothing where the first offset should be", {}, {}, patch::Next::Truncated},
        {"cut inside the end marker", text("EO"), {}, patch::Next::Truncated},
        {"cut before EOF", dataRec(4, {1, 2}), {data(4, 2)}, patch::Next::Truncated},
        {"cut inside the size", {0, 0, 4, 0}, {}, patch::Next::Truncated},
        {"cut inside the run length", {0, 0, 4, 0, 0, 9}, {}, patch::Next::Truncated},
        {"cut before the fill byte", {0, 0, 4, 0, 0, 0, 9}, {}, patch::Next::Truncated},
        {"cut inside the data", {0, 0, 4, 0, 3, 1, 2}, {data(4, 3)}, patch::Next::Truncated},
    };
}

bool same(const patch::Record& a, const patch::Record& b) {
    return a.offset == b.offset && a.size == b.size && a.runLength == b.runLength && a.fill == b.fill;
}

void expectWalk(const Case& c, const Walk& w) {
    // The counts must agree before the loop indexes both lists. Data bytes are not compared here,
    // only heads and the way the walk ended.
    ASSERT_EQ(w.records.size(), c.expected.size());
    for (size_t i = 0; i < w.records.size(); ++i) {
        EXPECT_TRUE(same(w.records[i], c.expected[i])) << "record " << i;
    }
    EXPECT_EQ(w.last, c.last);
}

}  // namespace

TEST(IpsReader, WalksMemoryAndFilesAlike) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        patch::MemorySource memory(c.records.data(), c.records.size());
        expectWalk(c, walk(memory));
        expectWalk(c, walkFile(c.records));
    }
}

TEST(IpsReader, StopsRightAfterTheEndMarker) {
    Bytes bytes = concat({dataRec(2, {5}), eof, text("xyz")});
    patch::MemorySource source(bytes.data(), bytes.size());
    EXPECT_EQ(walk(source).last, patch::Next::End);
    // The record takes 6 bytes and "EOF" 3, so the position must be 9 of 12.
    EXPECT_EQ(source.position(), bytes.size() - 3);
}

TEST(IpsReader, RecordLength) {
    EXPECT_EQ(data(0, 7).length(), 7u);
    EXPECT_EQ(rle(0, 300, 1).length(), 300u);
    EXPECT_EQ(rle(0, 0, 1).length(), 0u);
    // An empty run has length 0 yet still counts as RLE, so a length of 0 says nothing against the
    // kind.
    EXPECT_TRUE(rle(9, 0, 1).isRle());
    EXPECT_FALSE(data(9, 1).isRle());
}

// Records whose heads and data straddle the file source's 64 KB blocks, data passed over by
// skipping (within a block and across several), and the data read back intact.
TEST(IpsReader, FileSourceAcrossBlocks) {
    Bytes records;
    std::vector<Bytes> expectedData;
    for (uint32_t i = 0; i < 40; ++i) {
        // Sizes range from 1 to 9000 in scattered order, 1, 7920, 6839 and so on, so the heads
        // fall at changing places within the blocks.
        Bytes d(1 + (i * 7919) % 9000);
        for (size_t k = 0; k < d.size(); ++k) d[k] = static_cast<uint8_t>(i * 31 + k);
        addData(records, i * 100, d);
        expectedData.push_back(d);
        addRle(records, i, static_cast<uint16_t>(i), static_cast<uint8_t>(i));
    }
    // With its five-byte head this record takes 65,540 bytes, so it meets a block boundary
    // wherever it starts.
    addData(records, 0x123456, filled(0xFFFF, 0xEE));  // larger than a block
    expectedData.push_back(filled(0xFFFF, 0xEE));
    addData(records, 0x10, {1, 2, 3});
    expectedData.push_back({1, 2, 3});
    addEnd(records);
    ASSERT_GT(records.size(), 3u * 65536);

    Walk read = walkFile(records);
    EXPECT_EQ(read.last, patch::Next::End);
    // Forty pairs of a data and an RLE record plus two data records make 82. The loop below leaves
    // out the RLE records, whose entries in `data` are empty.
    ASSERT_EQ(read.data.size(), 40u * 2 + 2);
    std::vector<Bytes> dataRecords;
    for (size_t i = 0; i < read.records.size(); ++i)
        if (!read.records[i].isRle()) dataRecords.push_back(read.data[i]);
    EXPECT_EQ(dataRecords, expectedData);

    // The same stream walked by skipping the data: the same heads.
    TempFile file(records);
    platform::File f;
    ASSERT_TRUE(f.open(file.path().c_str(), platform::File::Mode::ReadWriteShared));
    patch::FileSource source(f);
    patch::Record r;
    size_t n = 0;
    patch::Next next;
    while ((next = patch::readRecord(source, r)) == patch::Next::Record) {
        ASSERT_LT(n, read.records.size());
        EXPECT_TRUE(same(r, read.records[n]));
        ++n;
        // An RLE head is followed directly by the next head; a data record's bytes must be passed
        // over, or they would be read as heads.
        if (!r.isRle()) {
            ASSERT_TRUE(source.skip(r.size));
        }
    }
    EXPECT_EQ(next, patch::Next::End);
    EXPECT_EQ(n, read.records.size());
}

// Skipping a cut record's data passes the end; the next head then reads nothing.
TEST(IpsReader, SkippingPastTheEndIsCaughtByTheNextRead) {
    Bytes bytes = {0, 0, 4, 0, 50, 1, 2, 3};
    for (bool onFile : {false, true}) {
        SCOPED_TRACE(onFile ? "file" : "memory");
        TempFile file(bytes);
        platform::File f;
        ASSERT_TRUE(f.open(file.path().c_str(), platform::File::Mode::ReadWriteShared));
        patch::FileSource fileSource(f);
        patch::MemorySource memorySource(bytes.data(), bytes.size());
        // The cast gives both branches a common type; the two source classes are not convertible
        // to each other.
        patch::ByteSource& source = onFile ? static_cast<patch::ByteSource&>(fileSource) : memorySource;
        patch::Record r;
        ASSERT_EQ(patch::readRecord(source, r), patch::Next::Record);
        // The head announces 50 bytes and three follow, yet skip reports success. Code that skips
        // data must therefore go on to the next readRecord to learn of the cut.
        EXPECT_TRUE(source.skip(r.size));
        EXPECT_EQ(patch::readRecord(source, r), patch::Next::Truncated);
    }
}

TEST(IpsReader, SourceErrorsAreFailures) {
    struct Broken final : patch::ByteSource {
        int64_t good;
        explicit Broken(int64_t g) : good(g) {}
        // Gives all the bytes asked for or -1, never a short count, so the reader must answer
        // Failed and not Truncated.
        int64_t read(void* d, uint32_t n) override {
            if (good < n) return -1;
            std::memset(d, 0, n);  // offset 0, size 0: an RLE head
            good -= n;
            return n;
        }
        bool skip(uint32_t) override { return false; }
    };
    // An RLE head takes 3 + 2 + 2 + 1 = 8 bytes, so none of these amounts is enough: they run out
    // at the start, after the offset and after the size.
    for (int64_t good : {0, 3, 5}) {
        Broken source(good);
        patch::Record r;
        EXPECT_EQ(patch::readRecord(source, r), patch::Next::Failed) << good;
    }
}
