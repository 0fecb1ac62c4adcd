/*
 * Exercises the three ways of feeding a module to the player, from memory, from a file and from a
 * resource, and the heap the loaded records live on. A test selects a source with UseSource, opens
 * it, then either drives seek and read by hand while watching `source.cursor`, or runs LoadModule
 * and compares byte snapshots of the result. The source, the song and the heap are globals, so the
 * fixture puts them back after every test that uses it.
 */
#include "player/source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/resource.h"
#include "player/heap.h"
#include "player/loader.h"
#include "player/records.h"
#include "support/song_snapshot.h"
#include "support/xm_writer.h"

namespace player {
namespace {

// Each byte equals its own index, so a value read back tells which offset it came from. That is
// unique up to 256 bytes; the blocks here have 100 or fewer.
std::vector<uint8_t> counting(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(i);
    return bytes;
}

// A file in the test's temporary folder, removed at the end of the test.
class TempFile {
public:
    explicit TempFile(const std::vector<uint8_t>& bytes) {
        // mkstemp replaces the X's in place, so the name must be a writable array and is copied to
        // `path_` only after the call.
        char name[] = "/tmp/sources_test_XXXXXX";
        const int fd = mkstemp(name);
        path_ = name;
        // If mkstemp failed, fd is -1 and write returns -1 too, so this one check reports both
        // failures.
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        close(fd);
    }
    ~TempFile() { std::remove(path_.c_str()); }
    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
};

class SourceTest : public ::testing::Test {
protected:
    // The order matters: the reader is closed while `source` still holds the one the test used.
    // After UseSource the call would go to the memory source and an open file would stay open.
    void TearDown() override {
        source.reader.close();
        UseSource(MemorySource, nullptr, 0);
        DestroyPlayerHeap();
        song = SongState{};
    }
};

TEST_F(SourceTest, MemoryReadCopiesWhatIsThereAndAdvancesByTheFullCount) {
    const std::vector<uint8_t> block = counting(100);
    UseSource(MemorySource, block.data(), block.size());
    ASSERT_TRUE(source.reader.open());
    // The second argument picks the origin: false counts from the start, true from the cursor.
    // From 90 only 10 of the 20 requested bytes exist.
    source.reader.seek(90, false);
    std::vector<uint8_t> out(20, 0xEE);
    source.reader.read(out.data(), 20);
    EXPECT_EQ(source.cursor, 110);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], 90 + i);
    for (int i = 10; i < 20; ++i) EXPECT_EQ(out[i], 0xEE) << "left as it was";

    // A read that starts beyond the end copies nothing, yet still advances: 110 + 4 = 114.
    std::vector<uint8_t> again(4, 0xEE);
    source.reader.read(again.data(), 4);
    EXPECT_EQ(again, std::vector<uint8_t>(4, 0xEE));
    EXPECT_EQ(source.cursor, 114);
}

TEST_F(SourceTest, MemorySeeksOutsideTheBlockAreIgnored) {
    const std::vector<uint8_t> block = counting(100);
    UseSource(MemorySource, block.data(), block.size());
    source.reader.seek(29, false);
    source.reader.seek(-4, true);
    EXPECT_EQ(source.cursor, 25);
    source.reader.seek(-1, false);
    EXPECT_EQ(source.cursor, 25);
    // 25 - 26 = -1 lies before the block, so the whole seek is dropped; the cursor is not clamped
    // to 0.
    source.reader.seek(-26, true);
    EXPECT_EQ(source.cursor, 25);
    source.reader.seek(100, false);  // the end itself is a position
    EXPECT_EQ(source.cursor, 100);
    source.reader.seek(101, false);
    EXPECT_EQ(source.cursor, 100);
    source.reader.seek(1, true);
    EXPECT_EQ(source.cursor, 100);
}

TEST_F(SourceTest, MemoryCursorNeverWrapsIntoTheBlock) {
    // Reads far past the end move the cursor by more than 32 bits can count; a 32-bit cursor
    // would wrap round to a position inside (or before) the block.
    const std::vector<uint8_t> block = counting(100);
    UseSource(MemorySource, block.data(), block.size());
    std::vector<uint8_t> scratch(16, 0xEE);
    source.reader.seek(100, false);
    // `scratch` has only 16 bytes, so the huge count is harmless only because the cursor already
    // stands at the end and nothing is copied. The cursor reaches 100 + 3 * 4294967295 =
    // 12884901985; cut to 32 bits that would be 97, inside the block.
    for (int i = 0; i < 3; ++i) source.reader.read(scratch.data(), 0xFFFFFFFFu);
    EXPECT_GT(source.cursor, int64_t(0xFFFFFFFFu) * 2);
    source.reader.read(scratch.data(), 16);
    EXPECT_EQ(scratch, std::vector<uint8_t>(16, 0xEE));
    // The offset is -2147483648, which would lead to 10737418337, still far beyond position 100.
    source.reader.seek(int32_t(0x80000000u), true);  // far back, still beyond the end: ignored
    source.reader.read(scratch.data(), 16);
    EXPECT_EQ(scratch, std::vector<uint8_t>(16, 0xEE));
}

TEST_F(SourceTest, FileSourceReadsWithThePlatformsFileReading) {
    const TempFile file(counting(50));
    // For a file the base pointer carries the path instead of data, and no size is given.
    UseSource(FileSource, file.path(), 0);
    ASSERT_TRUE(source.reader.open());
    source.reader.seek(40, false);
    // 40 - 5 = 35, which leaves 15 of the file's 50 bytes for the read of 20.
    source.reader.seek(-5, true);
    std::vector<uint8_t> out(20, 0xEE);
    source.reader.read(out.data(), 20);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(out[i], 35 + i);
    for (int i = 15; i < 20; ++i) EXPECT_EQ(out[i], 0xEE) << "a short read leaves the rest";
    source.reader.close();
    EXPECT_FALSE(source.file.isOpen());
}

TEST_F(SourceTest, MissingFileOrResourceDoesNotOpen) {
    UseSource(FileSource, "/nonexistent/sources_test.xm", 0);
    EXPECT_FALSE(source.reader.open());
    UseSource(ResourceSource, "NOSUCHMUSIC", 0x400000);
    EXPECT_FALSE(source.reader.open());
}

TEST_F(SourceTest, ResourceSourceFindsTheBlockByNameOrIdentifier) {
    const std::vector<uint8_t> named = counting(30), numbered = counting(8);
    const uintptr_t module = 0x10000000;
    platform::addDataResource(module, "MUSIC", {named.data(), uint32_t(named.size())});
    // The identifier is carried in the pointer value itself, the Windows convention for integer
    // resource names; 7 is not the address of a string.
    platform::addDataResource(module, reinterpret_cast<const char*>(7),
                              {numbered.data(), uint32_t(numbered.size())});

    UseSource(ResourceSource, "MUSIC", module);
    ASSERT_TRUE(source.reader.open());
    EXPECT_EQ(source.size, 30u) << "the module handle gives way to the resource size";
    EXPECT_EQ(source.base, named.data());
    // Index 29 is the last byte of the 30, so five bytes arrive, while the cursor moves by the
    // full ten to 35, as with plain memory.
    source.reader.seek(25, false);
    std::vector<uint8_t> out(10, 0xEE);
    source.reader.read(out.data(), 10);
    EXPECT_EQ(out[4], 29);
    EXPECT_EQ(out[5], 0xEE);
    EXPECT_EQ(source.cursor, 35);

    UseSource(ResourceSource, reinterpret_cast<const char*>(7), module);
    ASSERT_TRUE(source.reader.open());
    EXPECT_EQ(source.size, 8u);
    UseSource(ResourceSource, "MUSIC", module + 1);
    EXPECT_FALSE(source.reader.open()) << "another module's resources";
}

TEST_F(SourceTest, SameModuleThroughAllThreeSourcesGivesIdenticalRecords) {
    xmtest::Module m;
    m.channels = 2;
    m.patterns[0].rows = 2;
    // Two rows of two channels. The first cell has all five fields set and is stored without a
    // mask, the two empty ones take a mask byte alone, and the last stores two fields, so several
    // packings are read.
    m.patterns[0].cells = {{49, 1, 0x30, 0x0A, 0x0F}, {}, {}, {50, 2}};
    xmtest::Instrument empty, ins;
    xmtest::SampleData s;
    s.frames = {100, -3000, 25000, 4};
    // Bit 4 makes the data 16-bit and the low bits select loop type 2. Loop lengths are in stored
    // bytes, so 8 covers all four frames.
    s.type = 0x12;
    s.loopLength = 8;
    ins.samples = {s};
    ins.keymap = std::vector<uint8_t>(96, 0);
    m.instruments = {empty, ins};
    const std::vector<uint8_t> bytes = xmtest::write(m);

    // Each call starts on a new heap, so nothing from the previous load can be reused. The
    // snapshot is a separate copy and outlives the heap it was taken from.
    const auto loadFrom = [](const ModuleReader& reader, const void* base, uintptr_t size) {
        EXPECT_TRUE(CreatePlayerHeap());
        UseSource(reader, base, size);
        EXPECT_TRUE(source.reader.open());
        EXPECT_TRUE(LoadModule());
        source.reader.close();
        return xmtest::snapshotSong();
    };
    const std::vector<uint8_t> fromMemory = loadFrom(MemorySource, bytes.data(), bytes.size());
    const TempFile file(bytes);
    const std::vector<uint8_t> fromFile = loadFrom(FileSource, file.path(), 0);
    platform::addDataResource(0x20000000, "SONG", {bytes.data(), uint32_t(bytes.size())});
    const std::vector<uint8_t> fromResource = loadFrom(ResourceSource, "SONG", 0x20000000);

    EXPECT_EQ(fromMemory, fromFile);
    EXPECT_EQ(fromMemory, fromResource);
    // Equal snapshots would also result if all three loads were wrong in the same way, so one
    // frame is checked against the value put in. Index 1 is the second instrument, the one with
    // the sample.
    EXPECT_EQ(song.instrumentTable[1].samples[0]->data()[2], 25000);
}

TEST_F(SourceTest, TruncatedFileLoadsLikeTruncatedMemory) {
    // The file source's reads and seeks past the end differ from memory's, but a module cut
    // short inside its sample data loads the same way through both.
    xmtest::Module m;
    xmtest::Instrument ins;
    xmtest::SampleData s;
    s.frames = {256, 512, 768, 1024};
    ins.samples = {s};
    m.instruments = {ins};
    std::vector<uint8_t> bytes = xmtest::write(m);
    // The sample is 8-bit, one byte per frame, so this drops the last two of four frames while the
    // header still declares four.
    bytes.resize(bytes.size() - 2);
    ASSERT_TRUE(xmtest::load(bytes));
    // The snapshot has to be taken before the next CreatePlayerHeap, since it reads the records of
    // the current load.
    const std::vector<uint8_t> fromMemory = xmtest::snapshotSong();
    const TempFile file(bytes);
    ASSERT_TRUE(CreatePlayerHeap());
    UseSource(FileSource, file.path(), 0);
    ASSERT_TRUE(source.reader.open());
    ASSERT_TRUE(LoadModule());
    // The reader is still open when the test body ends. `file` then removes the name first and
    // TearDown closes the reader afterwards, which POSIX allows.
    EXPECT_EQ(xmtest::snapshotSong(), fromMemory);
}

// Runs without the fixture and needs to start with no heap, so it also relies on earlier tests
// having destroyed theirs.
TEST(PlayerHeap, BlocksAreZeroedAndLiveUntilTheHeapGoes) {
    EXPECT_EQ(AllocZeroed(16), nullptr) << "no heap yet";
    ASSERT_TRUE(CreatePlayerHeap());
    EXPECT_TRUE(PlayerHeapExists());
    const size_t before = PlayerHeapFootprint();
    std::vector<uint8_t*> blocks;
    for (size_t size : {1, 100, 4096, 100000}) {
        auto* block = static_cast<uint8_t*>(AllocZeroed(size));
        ASSERT_NE(block, nullptr);
        for (size_t i = 0; i < size; ++i) ASSERT_EQ(block[i], 0) << size << " " << i;
        // Filling the block with a nonzero value makes an overlap visible: a later block sharing
        // these bytes would fail its zero check.
        std::memset(block, 0xAB, size);
        blocks.push_back(block);
    }
    EXPECT_EQ(blocks[1][99], 0xAB) << "earlier blocks stay as written";
    // Only a lower bound, as the heap may take more than was asked for.
    EXPECT_GE(PlayerHeapFootprint() - before, size_t(1 + 100 + 4096 + 100000));
    DestroyPlayerHeap();
    EXPECT_FALSE(PlayerHeapExists());
    EXPECT_EQ(AllocZeroed(16), nullptr);
    EXPECT_EQ(PlayerHeapFootprint(), 0u);
}

}  // namespace
}  // namespace player
