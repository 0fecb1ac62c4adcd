// The record reader over memory and over files, including streams cut at every kind of place and
// streams longer than the reader's window.
#include "patch/record_reader.h"

#include <gtest/gtest.h>

#include "support/ips_bytes.h"

using namespace testing_ips;

namespace {

bool same(const patch::Record& a, const patch::Record& b) {
    return a.offset == b.offset && a.size == b.size && a.runLength == b.runLength && a.fill == b.fill;
}

struct Walk {
    std::vector<patch::Record> records;
    std::vector<Bytes> data;  // each record's data bytes (empty for RLE)
    patch::Status status;
};

const char cutReason[] = "The file ends in the middle of the patch";

Walk walk(patch::RecordReader& reader) {
    Walk w;
    w.status = reader.forEach([&](const patch::Record& r, const uint8_t* data) {
        EXPECT_EQ(data == nullptr, r.isRle());
        w.records.push_back(r);
        w.data.push_back(data ? Bytes(data, data + r.size) : Bytes{});
        return true;
    });
    return w;
}

// One record, with a data record's bytes in `data`. False when there was none, "EOF" being read.
bool step(patch::RecordReader& reader, patch::Record& record, Bytes& data) {
    bool visited = false;
    const patch::Status status = reader.forEach([&](const patch::Record& r, const uint8_t* bytes) {
        record = r;
        data = bytes ? Bytes(bytes, bytes + r.size) : Bytes{};
        visited = true;
        return false;
    });
    EXPECT_TRUE(status.ok()) << status.error.reason;
    return visited;
}

// The stream as the bytes after `before` bytes of a file.
struct StreamFile {
    // Declared before the open handle, so it is created first and destroyed last.
    TempFile file;
    platform::File open;
    // The 0xEE bytes in front are no part of the stream; a reader that ignored its start position
    // would take them for a record's offset.
    StreamFile(const Bytes& stream, size_t before) : file(concat(Bytes(before, 0xEE), stream)) {
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(open.open(file.path().c_str(), platform::File::Mode::ReadWriteShared));
    }
    static Bytes concat(Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

Walk walkFile(const Bytes& stream) {
    // The 7 bytes put in front must match the start position given to the reader on the next line.
    StreamFile f(stream, 7);
    patch::RecordReader reader(f.open, f.file.path(), 7);
    return walk(reader);
}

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

// Expected records as the reader reports them: a data record has run length and fill 0, an RLE
// record has size 0, as in the stream itself.
patch::Record data(uint32_t offset, uint16_t size) { return {offset, size, 0, 0}; }
patch::Record rle(uint32_t offset, uint16_t run, uint8_t fill) { return {offset, 0, run, fill}; }

// How a walk of a whole stream ends: at "EOF", or with the stream cut short.
enum Last { End, Cut };

struct Case {
    const char* name;
    Bytes records;  // the bytes after "PATCH"
    std::vector<patch::Record> expected;
    Last last;
};

std::vector<Case> cases() {
    return {
        {"no records", eof, {}, End},
        {"data record", concat({dataRec(0x010203, {7, 8, 9}), eof}), {data(0x010203, 3)},
         End},
        {"RLE record", concat({rleRec(0x1000, 16, 0xAA), eof}), {rle(0x1000, 16, 0xAA)},
         End},
        {"RLE of length 0", concat({rleRec(0, 0, 0x55), eof}), {rle(0, 0, 0x55)}, End},
        {"largest fields", concat({rleRec(0xFFFFFF, 0xFFFF, 0xFF), dataRec(0xFFFFFF, filled(0xFFFF, 1)), eof}),
         {rle(0xFFFFFF, 0xFFFF, 0xFF), data(0xFFFFFF, 0xFFFF)}, End},
        {"offset 0x454F46 ends the stream", concat({dataRec(1, {1}), dataRec(0x454F46, {2, 3}), dataRec(5, {4})}),
         {data(1, 1)}, End},
        {"bytes after EOF are not read", concat({eof, text("garbage")}), {}, End},
        {"short records right before EOF", concat({dataRec(9, {1}), dataRec(8, {2, 3}), eof}),
         {data(9, 1), data(8, 2)}, End},
        {"nothing where the first offset should be", {}, {}, Cut},
        {"cut inside the end marker", text("EO"), {}, Cut},
        {"cut before EOF", dataRec(4, {1, 2}), {data(4, 2)}, Cut},
        {"cut inside the size", {0, 0, 4, 0}, {}, Cut},
        {"cut inside the run length", {0, 0, 4, 0, 0, 9}, {}, Cut},
        {"cut before the fill byte", {0, 0, 4, 0, 0, 0, 9}, {}, Cut},
        {"cut inside the data", {0, 0, 4, 0, 3, 1, 2}, {}, Cut},
        {"cut inside long data", concat({dataRec(4, {1}), {0, 0, 4, 0, 30}, filled(29, 1)}), {data(4, 1)},
         Cut},
    };
}

void expectWalk(const Case& c, const Walk& w) {
    ASSERT_EQ(w.records.size(), c.expected.size());
    for (size_t i = 0; i < w.records.size(); ++i) {
        EXPECT_TRUE(same(w.records[i], c.expected[i])) << "record " << i;
    }
    if (c.last == End) {
        EXPECT_TRUE(w.status.ok()) << w.status.error.reason;
    } else {
        EXPECT_EQ(w.status.kind, patch::Status::Kind::FileError);
        EXPECT_EQ(w.status.error.reason, cutReason);
    }
}

}  // namespace

TEST(RecordReader, WalksMemoryAndFilesAlike) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        patch::RecordReader memory(c.records.data(), c.records.size());
        Walk fromMemory = walk(memory);
        expectWalk(c, fromMemory);
        // The same bytes through a file, where the stream starts at byte 7 instead of 0.
        Walk fromFile = walkFile(c.records);
        expectWalk(c, fromFile);
        EXPECT_EQ(fromFile.data, fromMemory.data);
    }
}

// A walk stopped by its visitor stops right after that record, and goes on from there.
TEST(RecordReader, StopsAfterARecordAndGoesOn) {
    Bytes bytes = concat({dataRec(2, {5, 6, 7}), rleRec(3, 4, 5), eof, text("xyz")});
    patch::RecordReader reader(bytes.data(), bytes.size());
    patch::Record r;
    Bytes data;
    ASSERT_TRUE(step(reader, r, data));
    EXPECT_TRUE(same(r, {2, 3, 0, 0}));
    EXPECT_EQ(data, (Bytes{5, 6, 7}));
    EXPECT_EQ(reader.position(), 8u);
    ASSERT_TRUE(step(reader, r, data));
    EXPECT_TRUE(same(r, {3, 0, 4, 5}));
    EXPECT_EQ(reader.position(), 16u);
    EXPECT_FALSE(step(reader, r, data));
    EXPECT_EQ(reader.position(), bytes.size() - 3);  // right after "EOF"
}

TEST(RecordReader, CutStreamsNameTheFile) {
    StreamFile f(dataRec(4, {1, 2}), 0);
    patch::RecordReader reader(f.open, f.file.path(), 0);
    const patch::Status status = walk(reader).status;
    EXPECT_EQ(status.kind, patch::Status::Kind::FileError);
    EXPECT_EQ(status.error.action, patch::FileAction::Read);
    EXPECT_EQ(status.error.path, f.file.path());
    EXPECT_EQ(status.error.reason, cutReason);
}

TEST(RecordReader, ReadErrorsAreFailures) {
    StreamFile f(eof, 0);
    f.open.close();  // reading a closed file fails
    patch::RecordReader reader(f.open, f.file.path(), 0);
    const patch::Status status = walk(reader).status;
    EXPECT_EQ(status.kind, patch::Status::Kind::FileError);
    EXPECT_EQ(status.error.path, f.file.path());
    EXPECT_FALSE(status.error.reason.empty());
    EXPECT_NE(status.error.reason, cutReason);
}

// A stream several times the window: records and their data straddle every window boundary, the
// largest records included, and a walk after rewinding reads the same records again.
TEST(RecordReader, StreamsLongerThanTheWindow) {
    Bytes stream;
    std::vector<patch::Record> expected;
    std::vector<Bytes> expectedData;
    for (uint32_t i = 0; stream.size() < (5u << 20); ++i) {
        uint32_t size = i % 97 == 0 ? 0xFFFF : 1 + (i * 7919) % 3000;
        Bytes d(size);
        for (size_t k = 0; k < d.size(); ++k) d[k] = static_cast<uint8_t>(i * 31 + k);
        addData(stream, i * 100, d);
        expected.push_back(data(i * 100, static_cast<uint16_t>(size)));
        expectedData.push_back(d);
        addRle(stream, i, static_cast<uint16_t>(i), static_cast<uint8_t>(i));
        expected.push_back(rle(i, static_cast<uint16_t>(i), static_cast<uint8_t>(i)));
        expectedData.push_back({});
    }
    addEnd(stream);
    StreamFile f(stream, 300);
    patch::RecordReader reader(f.open, f.file.path(), 300);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Walk w = walk(reader);
        EXPECT_TRUE(w.status.ok()) << w.status.error.reason;
        ASSERT_EQ(w.records.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) ASSERT_TRUE(same(w.records[i], expected[i])) << i;
        EXPECT_TRUE(w.data == expectedData);
        EXPECT_EQ(reader.position(), stream.size());
        reader.rewind();
    }
}

// A stream that fits the window is walked again without reading the file: it may even be gone.
TEST(RecordReader, RewindWithinTheWindowReadsNothing) {
    Bytes stream = concat({dataRec(1, {1, 2}), rleRec(7, 3, 9), eof});
    StreamFile f(stream, 5);
    patch::RecordReader reader(f.open, f.file.path(), 5);
    Walk first = walk(reader);
    ASSERT_TRUE(first.status.ok()) << first.status.error.reason;
    f.open.close();
    reader.rewind();
    Walk again = walk(reader);
    EXPECT_TRUE(again.status.ok()) << again.status.error.reason;
    EXPECT_EQ(again.data, first.data);
}

TEST(RecordReader, RecordLength) {
    EXPECT_EQ(data(0, 7).length(), 7u);
    EXPECT_EQ(rle(0, 300, 1).length(), 300u);
    EXPECT_EQ(rle(0, 0, 1).length(), 0u);
    // Size and run length are both 0 here, so the kind has to follow from the size: a check for a
    // nonzero run length would take this for a data record.
    EXPECT_TRUE(rle(9, 0, 1).isRle());
    EXPECT_FALSE(data(9, 1).isRle());
}
