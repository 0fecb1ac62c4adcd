// The engine on small containers and targets built here, checked against the model of the record
// semantics; failures checked for the error they report and for the target left untouched.
#include "patch/engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "model.h"
#include "patch/listing.h"
#include "support/ips_bytes.h"

using namespace testing_ips;

namespace {

// Program-like bytes: no marker, but the header text and near misses of the marker.
Bytes image(size_t n) {
    Bytes out(n);
    // The size is also the seed, so the same size gives the same bytes in each run.
    std::mt19937 random(static_cast<uint32_t>(n));
    for (uint8_t& b : out) b = static_cast<uint8_t>(random() % 7 == 0 ? 0 : random());
    const Bytes decoys[] = {text("PATCH"), Bytes{0, 0, 0, 'P', 'A', 'T', 'C', 'H'},
                            Bytes{0, 0, 0, 0, 'P', 'A', 'T', 'C', 'h'}, Bytes{0, 0, 0, 0, 'P'}};
    // Decoys start at 16 and follow every 997 bytes in turn; the condition leaves more than 16
    // bytes from `at`, enough for the longest decoy's nine. An image of 32 bytes or less gets
    // none, and one of 500 gets just the bare "PATCH".
    for (size_t at = 16, k = 0; at + 16 < n; at += 997, ++k) {
        const Bytes& d = decoys[k % 4];
        out[at - 1] = 0xFF;  // so that three zeros are not a fourth's neighbours
        std::copy(d.begin(), d.end(), out.begin() + static_cast<long>(at));
    }
    return out;
}

struct Sink final : patch::RecordSink {
    std::vector<uint32_t> numbers;
    std::vector<patch::Record> records;
    bool record(uint32_t number, const patch::Record& r) override {
        numbers.push_back(number);
        records.push_back(r);
        return true;
    }
};

struct Outcome {
    patch::Status status;
    Bytes target;
    Sink sink;
};

// The target is read back from disk after applyPatch returns, whatever the status, so tests of
// failures can use the content too.
Outcome runPatch(const Bytes& container, const Bytes& target) {
    TempFile c(container, "patch.exe_backup");
    TempFile t(target, "data.bin");
    Outcome run;
    run.status = patch::applyPatch(c.path(), t.path(), &run.sink);
    run.target = t.content();
    return run;
}

Bytes pattern(size_t n, uint8_t seed) {
    Bytes out(n);
    // Since 13 is odd, the byte values repeat only after 256 positions, so data shifted by a few
    // places does not compare equal.
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(seed + i * 13);
    return out;
}

void expectFileError(const patch::Status& s, patch::FileAction action, const std::string& path,
                     const std::string& reason) {
    // A failed ASSERT leaves this helper only: the error fields are not looked at for another kind
    // of status, but the calling test goes on.
    ASSERT_EQ(s.kind, patch::Status::Kind::FileError);
    EXPECT_EQ(s.error.action, action);
    EXPECT_EQ(s.error.path, path);
    EXPECT_EQ(s.error.reason, reason);
}

}  // namespace

TEST(Engine, AppliesRecordsLikeTheModel) {
    const Bytes target = pattern(100, 1);
    struct Case {
        const char* name;
        std::vector<ModelRecord> records;
    };
    // With the 100-byte target, 20 bytes at 95 overwrite five and append fifteen, giving 115; two
    // bytes at 5000 give 5002, with zeros from 100 to 4999. In the overlap case bytes 10 and 11
    // are written twice, and the later 9 stays.
    const std::vector<Case> cases = {
        {"header followed by EOF", {}},
        {"data record", {dataRecord(10, {1, 2, 3})}},
        {"RLE record", {rleRecord(0, 16, 0xAB)}},
        {"RLE of length 0", {rleRecord(5, 0, 0xCC), rleRecord(0, 0, 0xCC)}},
        {"later record wins where they overlap",
         {dataRecord(10, pattern(20, 50)), rleRecord(15, 3, 0xEE), dataRecord(8, {9, 9, 9, 9})}},
        {"record far beyond the end grows the target with zeros", {dataRecord(5000, {7, 7})}},
        {"RLE beyond the end", {rleRecord(300, 10, 0x11)}},
        {"record across the end: in place, then appended", {dataRecord(95, pattern(20, 9))}},
        {"record right at the end", {rleRecord(100, 1, 0x42)}},
        {"empty run beyond the end does not grow the target", {rleRecord(400, 0, 0x42)}},
        {"largest data record", {dataRecord(1, pattern(0xFFFF, 3))}},
        {"records out of order", {dataRecord(90, {1}), dataRecord(3, {2}), rleRecord(60000, 4, 5), dataRecord(50, {3})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome run = runPatch(container(image(500), stream(encode(c.records))), target);
        ASSERT_TRUE(run.status.ok()) << patch::errorMessage(run.status.error);
        EXPECT_EQ(run.target, applyModel(target, c.records));
        // The counts must agree before the loop indexes the sink. Numbers start at 1 and follow
        // the order in the stream, not the offsets.
        ASSERT_EQ(run.sink.numbers.size(), c.records.size());
        for (size_t i = 0; i < c.records.size(); ++i) EXPECT_EQ(run.sink.numbers[i], i + 1);
    }
}

// Many records over targets larger than what the engine gathers at once, in order, reversed and
// shuffled, with gaps of every size.
TEST(Engine, RandomPatchesMatchTheModel) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        size_t targetSize = random() % 3 == 0 ? 0 : random() % 900000;
        Bytes target = pattern(targetSize, static_cast<uint8_t>(seed));
        std::vector<ModelRecord> records;
        uint32_t at = random() % 1000;
        uint32_t spread = seed % 4 == 0 ? 2000 : seed % 4 == 1 ? 40000 : 300;
        for (int i = 0; i < 400; ++i) {
            uint32_t length = random() % 5 == 0 ? random() % 70000 : random() % 200;
            // Size and run length are 16-bit fields, so a draw such as 69,000 becomes 65,535.
            length = std::min<uint32_t>(length, 0xFFFF);
            // A data record gets at least one byte, because a size of 0 marks an RLE record.
            if (random() % 4 == 0)
                records.push_back(rleRecord(at, static_cast<uint16_t>(length), static_cast<uint8_t>(random())));
            else
                records.push_back(dataRecord(at, pattern(std::max<uint32_t>(length, 1), static_cast<uint8_t>(random()))));
            // The offset has three bytes in the stream, hence the cap. An offset equal to
            // endOffset would be read as "EOF" and end the stream early, so the next line steps
            // over it.
            at = std::min<uint32_t>(at + random() % spread, 0xFFFFFF);
            if (at == patch::endOffset) ++at;
        }
        // Seeds 1, 4, 7 and 10 run backwards; 2, 5, 8 and 11 keep their first 100 records in order
        // and mix the rest; multiples of 3 stay as built. Where records overlap the order decides
        // the result, so the engine and the model must get the same list.
        if (seed % 3 == 1) std::reverse(records.begin(), records.end());
        if (seed % 3 == 2) std::shuffle(records.begin() + 100, records.end(), random);

        Outcome run = runPatch(container(image(70000), stream(encode(records))), target);
        ASSERT_TRUE(run.status.ok()) << patch::errorMessage(run.status.error);
        EXPECT_TRUE(run.target == applyModel(target, records));
        EXPECT_EQ(run.sink.records.size(), records.size());
    }
}

// The first marker counts, wherever it lies: at the very start, in the middle, across two search
// blocks, with the header text elsewhere not preceded by four zero bytes.
TEST(Engine, FindsTheMarkerAnywhere) {
    const std::vector<ModelRecord> records = {dataRecord(2, {0xDE, 0xAD})};
    const Bytes patchBytes = stream(encode(records));
    const Bytes target = pattern(8, 0);
    std::vector<size_t> imageSizes = {0, 1, 3, 4, 777, 200000};
    // The marker has nine bytes: k = 0 starts it on the boundary, k = 9 ends it there, and k from
    // 1 to 8 splits it; k = 4 parts the zeros from the letters.
    for (size_t k = 0; k <= 9; ++k) imageSizes.push_back(65536 - k);  // marker across the boundary
    imageSizes.push_back(2 * 65536 - 8);
    for (size_t n : imageSizes) {
        SCOPED_TRACE(n);
        Bytes bytes = container(image(n), patchBytes);
        bytes.insert(bytes.end(), 5, 0);
        // Leaving out the last three bytes drops the second stream's "EOF", so an engine that
        // picked this marker would run into the end of the file instead of succeeding.
        std::copy(patchBytes.begin(), patchBytes.end() - 3, std::back_inserter(bytes));  // a second marker
        TempFile c(bytes);
        patch::Patch located;
        ASSERT_TRUE(patch::locatePatch(c.path(), located).ok());
        // Four zeros and five letters come before the first record: an image of 777 bytes gives
        // 786.
        EXPECT_EQ(located.firstRecord, static_cast<int64_t>(n + 9));
        Outcome run = runPatch(bytes, target);
        ASSERT_TRUE(run.status.ok()) << patch::errorMessage(run.status.error);
        EXPECT_EQ(run.target, applyModel(target, records));
    }
}

TEST(Engine, OffsetOfTheEndMarkerEndsTheRecords) {
    Bytes records = encode({dataRecord(1, {5})});
    addData(records, patch::endOffset, {6, 6});  // read as "EOF" and what follows is never read
    // Were the special offset taken as a record, its two data bytes would be consumed and this
    // lone byte would then be a cut head, which fails.
    records.push_back(0xFF);
    // Just the header is wrapped here and encode adds no end marker, so the special offset is the
    // sole end of the stream.
    Bytes bytes = container(image(100), text("PATCH"));
    bytes.insert(bytes.end(), records.begin(), records.end());
    Outcome run = runPatch(bytes, pattern(4, 0));
    ASSERT_TRUE(run.status.ok());
    EXPECT_EQ(run.target, applyModel(pattern(4, 0), {dataRecord(1, {5})}));
    EXPECT_EQ(run.sink.records.size(), 1u);
}

TEST(Engine, BytesAfterTheEndAreIgnored) {
    Bytes bytes = container(image(100), stream(encode({rleRecord(0, 2, 9)})));
    Bytes tail = {0x00, 0x00, 0x02, 0x41, 0x41};  // e.g. a truncation length some writers add
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    Outcome run = runPatch(bytes, pattern(10, 0));
    ASSERT_TRUE(run.status.ok());
    // All ten bytes must remain: taking the tail 00 00 02 as a length would cut the target to two.
    EXPECT_EQ(run.target, applyModel(pattern(10, 0), {rleRecord(0, 2, 9)}));
}

// A patch that cannot be read to "EOF" fails as a read of the container and leaves the target as
// it was, although records before the cut are whole.
TEST(Engine, DamagedPatchLeavesTheTargetUntouched) {
    Bytes whole = container(image(300), stream(encode({dataRecord(0, {1, 2, 3}), rleRecord(4, 4, 4)})));
    const Bytes target = pattern(16, 7);
    struct Case {
        const char* name;
        Bytes container;
    };
    const std::vector<Case> cases = {
        {"marker is the last nine bytes", container(image(300), text("PATCH"))},
        {"cut before EOF", Bytes(whole.begin(), whole.end() - 3)},
        {"cut inside EOF", Bytes(whole.begin(), whole.end() - 1)},
        {"cut inside a record", Bytes(whole.begin(), whole.end() - 6)},
        {"cut inside the data", Bytes(whole.begin(), whole.begin() + 300 + 9 + 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile f(c.container, "patch.exe_backup");
        TempFile t(target);
        patch::Status s = patch::applyPatch(f.path(), t.path(), nullptr);
        expectFileError(s, patch::FileAction::Read, f.path(), "The file ends in the middle of the patch");
        EXPECT_EQ(t.content(), target);
        s = patch::checkPatchAndTarget(f.path(), t.path(), nullptr);
        expectFileError(s, patch::FileAction::Read, f.path(), "The file ends in the middle of the patch");
    }
}

// A file that begins with "PATCH" is a plain IPS file, its own patch, even with a marker later.
TEST(Engine, APlainIpsFileIsItsOwnPatch) {
    const std::vector<ModelRecord> records = {dataRecord(2, {0xDE, 0xAD}), rleRecord(5, 3, 0x11)};
    Bytes bytes = stream(encode(records));
    const Bytes later = container(image(10), stream(encode({dataRecord(0, {1})})));
    bytes.insert(bytes.end(), later.begin(), later.end());
    TempFile c(bytes);
    patch::Patch located;
    ASSERT_TRUE(patch::locatePatch(c.path(), located).ok());
    EXPECT_EQ(located.firstRecord, 5);
    Outcome run = runPatch(bytes, pattern(8, 0));
    ASSERT_TRUE(run.status.ok()) << patch::errorMessage(run.status.error);
    EXPECT_EQ(run.target, applyModel(pattern(8, 0), records));

    TempFile header(text("PATCH"));
    TempFile t(pattern(4, 0));
    expectFileError(patch::applyPatch(header.path(), t.path(), nullptr), patch::FileAction::Read, header.path(),
                    "The file ends in the middle of the patch");
    EXPECT_EQ(t.content(), pattern(4, 0));
}

TEST(Engine, MissingMarkerIsAReadError) {
    for (Bytes bytes : {Bytes{}, image(10), image(200000), text("PATC"), Bytes{0, 0, 0, 'P', 'A', 'T', 'C', 'H', 0}}) {
        TempFile f(bytes);
        TempFile t(pattern(4, 0));
        patch::Status s = patch::applyPatch(f.path(), t.path(), nullptr);
        expectFileError(s, patch::FileAction::Read, f.path(), "No patch was found in the file");
        EXPECT_EQ(t.content(), pattern(4, 0));
    }
}

TEST(Engine, MissingFilesAreOpenErrors) {
    TempFile f(container(image(50), stream({})));
    TempFile t(pattern(4, 0));
    std::string missing = t.directory() + "/missing.bin";
    using Step = patch::Status (*)(const std::string&, const std::string&, patch::RecordSink*);
    const Step list = [](const std::string& container, const std::string& target, patch::RecordSink* sink) {
        return patch::checkPatchAndTarget(container, target, sink);
    };
    const Step apply = [](const std::string& container, const std::string& target, patch::RecordSink* sink) {
        return patch::applyPatch(container, target, sink);
    };
    for (Step step : {apply, list}) {
        expectFileError(step(f.path(), missing, nullptr), patch::FileAction::Open, missing,
                        "No such file or directory");
        expectFileError(step(missing, t.path(), nullptr), patch::FileAction::Open, missing,
                        "No such file or directory");
    }
    EXPECT_FALSE(platform::isRegularFile(missing.c_str()));  // never created
}

TEST(Engine, ListingLeavesTheTargetAlone) {
    TempFile f(container(image(50), stream(encode({dataRecord(0, {1}), rleRecord(9000, 5, 1)}))));
    TempFile t(pattern(4, 0));
    Sink sink;
    ASSERT_TRUE(patch::checkPatchAndTarget(f.path(), t.path(), &sink).ok());
    EXPECT_EQ(sink.numbers, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(sink.records[1].offset, 9000u);
    EXPECT_EQ(sink.records[1].runLength, 5u);
    EXPECT_EQ(t.content(), pattern(4, 0));
}

TEST(Listing, Rows) {
    struct Case {
        uint32_t number;
        patch::Record record;
        const char *col0, *col1, *col2;
    };
    // The record's fields are offset, size, run length and fill. The last column is offset +
    // length - 1, so 0x1000 with a run of 16 ends at 100F; an empty run ends one before its start,
    // which at offset 0 must print as -1 and not wrap around.
    const Case cases[] = {
        {1, {0, 1, 0, 0}, "1", "0", "0"},                      // data of size 1: same first and last
        {2, {0, 0, 16, 7}, "2", "0", "F"},
        {12, {0x1000, 0, 16, 0}, "12", "1000", "100F"},         // RLE
        {100000, {0xFFFFFF, 0xFFFF, 0, 0}, "100000", "FFFFFF", "100FFFD"},
        {3, {0x1000, 0, 0, 0}, "3", "1000", "FFF"},             // empty run
        {4, {0, 0, 0, 0}, "4", "0", "-1"},                      // empty run at 0
    };
    for (const Case& c : cases) {
        patch::ListingRow row = patch::listingRow(c.number, c.record);
        EXPECT_EQ(row.number, c.col0);
        EXPECT_EQ(row.offset, c.col1);
        EXPECT_EQ(row.last, c.col2);
        EXPECT_EQ(row.action, "Execute");
    }
}

// The check data after "EOF": found where mkselfpatch puts it, also behind a stream longer than
// the reader's window; absent in a program made by hand and where the block is cut or damaged;
// and never part of what is applied.
TEST(Engine, ReadsTheCheckDataAfterTheStreamAndAppliesWithoutIt) {
    const patch::CheckData check{{100, 0x12345678u}, {5100, 0x9ABCDEF0u}, {}};
    const std::string block = patch::encodeCheckData(check);
    const Bytes blockBytes(block.begin(), block.end());
    std::string damaged = block;
    damaged[30] ^= 1;
    const Bytes target = pattern(100, 1);
    const std::vector<ModelRecord> small = {dataRecord(10, {1, 2, 3})};
    const std::vector<ModelRecord> large = {dataRecord(0, pattern(0xFFFF, 2)), dataRecord(0xFFFF, pattern(0xFFFF, 3)),
                                            dataRecord(0x20000, pattern(0xFFFF, 4)), dataRecord(0x30000, pattern(0xFFFF, 5)),
                                            rleRecord(5000, 100, 7)};
    const struct {
        const char* name;
        const std::vector<ModelRecord>* records;
        Bytes after;
        bool found;
    } cases[] = {
        {"block after EOF", &small, blockBytes, true},
        {"block after a stream longer than the window", &large, blockBytes, true},
        {"block followed by more bytes", &small, text(block + "more"), true},
        {"nothing after EOF", &small, {}, false},
        {"cut block", &small, Bytes(blockBytes.begin(), blockBytes.end() - 1), false},
        {"damaged block", &small, text(damaged), false},
        {"other bytes after EOF", &small, pattern(200, 9), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes withTrailer = stream(encode(*c.records));
        withTrailer.insert(withTrailer.end(), c.after.begin(), c.after.end());
        const Bytes program = container(image(500), withTrailer);

        TempFile p(program, "patch.exe_backup");
        TempFile t(target, "data.bin");
        std::optional<patch::CheckData> read;
        ASSERT_TRUE(patch::checkPatchAndTarget(p.path(), t.path(), nullptr, &read).ok());
        ASSERT_EQ(read.has_value(), c.found);
        if (c.found) {
            EXPECT_TRUE(read->original == check.original);
            EXPECT_TRUE(read->modified == check.modified);
        }
        Outcome run = runPatch(program, target);
        ASSERT_TRUE(run.status.ok()) << patch::errorMessage(run.status.error);
        EXPECT_TRUE(run.target == applyModel(target, *c.records));
    }
}

// The truncation size: exactly three bytes after "EOF" (or three bytes and then the check data)
// cut the target once every record is written, records beyond the size included; a target no
// longer than the size stays as it is; other bytes after "EOF" are no size.
TEST(Engine, CutsTheTargetToTheTruncationSizeAfterTheRecords) {
    const std::string block = patch::encodeCheckData({{100, 0x12345678u}, {60, 0x9ABCDEF0u}, {}});
    const Bytes size60 = {0x00, 0x00, 0x3C};
    Bytes sizeThenBlock = size60;
    sizeThenBlock.insert(sizeThenBlock.end(), block.begin(), block.end());
    Bytes sizeThenOther = size60;
    sizeThenOther.push_back('x');
    Bytes blockThenSize(block.begin(), block.end());
    blockThenSize.insert(blockThenSize.end(), size60.begin(), size60.end());
    const std::vector<ModelRecord> records = {dataRecord(10, {1, 2, 3}), rleRecord(70, 20, 9)};
    const struct {
        const char* name;
        Bytes after;
        size_t targetSize;
        std::optional<uint32_t> truncation;
        bool checkData;
    } cases[] = {
        {"three bytes", size60, 100, 60, false},
        {"three bytes and the check data", sizeThenBlock, 100, 60, true},
        {"the check data alone", Bytes(block.begin(), block.end()), 100, std::nullopt, true},
        {"the check data and then three bytes", blockThenSize, 100, std::nullopt, true},
        {"four bytes", sizeThenOther, 100, std::nullopt, false},
        {"two bytes", Bytes{0x00, 0x3C}, 100, std::nullopt, false},
        {"a target already shorter, grown by a record", size60, 50, 60, false},
        {"size zero", Bytes{0, 0, 0}, 100, 0, false},
        {"a size beyond the result", Bytes{0x00, 0x00, 0xC8}, 100, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes patchBytes = stream(encode(records));
        patchBytes.insert(patchBytes.end(), c.after.begin(), c.after.end());
        const Bytes program = container(image(500), patchBytes);
        const Bytes target = pattern(c.targetSize, 1);

        TempFile p(program, "patch.exe_backup");
        patch::Patch located;
        ASSERT_TRUE(patch::locatePatch(p.path(), located).ok());
        ASSERT_TRUE(patch::listRecords(located, nullptr).ok());
        std::optional<uint32_t> truncation;
        ASSERT_TRUE(patch::readTruncation(located, truncation).ok());
        EXPECT_EQ(truncation, c.truncation);
        std::optional<patch::CheckData> check;
        ASSERT_TRUE(patch::readCheckData(located, check).ok());
        EXPECT_EQ(check.has_value(), c.checkData);

        Bytes expected = applyModel(target, records);
        if (c.truncation && expected.size() > *c.truncation) expected.resize(*c.truncation);
        Outcome run = runPatch(program, target);
        ASSERT_TRUE(run.status.ok()) << patch::errorMessage(run.status.error);
        EXPECT_EQ(run.target, expected);
    }
}

// A container that cannot be read where the check data would lie is a file error naming it, not
// a program without check data.
TEST(Engine, AReadErrorAtTheCheckDataIsAnError) {
    TempFile p(container(image(500), stream(encode({dataRecord(10, {1, 2, 3})}))), "patch.exe_backup");
    patch::Patch located;
    ASSERT_TRUE(patch::locatePatch(p.path(), located).ok());
    ASSERT_TRUE(patch::listRecords(located, nullptr).ok());
    located.container.file.close();  // positioning and reading a closed file fail
    std::optional<patch::CheckData> read = patch::CheckData{};
    const patch::Status s = patch::readCheckData(located, read);
    ASSERT_EQ(s.kind, patch::Status::Kind::FileError);
    EXPECT_EQ(s.error.path, p.path());
    EXPECT_FALSE(s.error.reason.empty());
    EXPECT_FALSE(read.has_value());
}

// Records moved past a copier header or back over a missing one, and the truncation size with
// them; without the header, a patch that writes into it or cuts the file inside it is refused
// before anything is written.
TEST(Engine, MovesTheRecordsAndTheCutByACopierHeader) {
    const std::vector<ModelRecord> pastHeader = {dataRecord(600, {1, 2}), rleRecord(700, 10, 9)};
    const std::vector<ModelRecord> intoHeader = {dataRecord(500, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}),
                                                 dataRecord(600, {1})};
    const std::vector<ModelRecord> emptyRunInHeader = {rleRecord(0, 0, 5), dataRecord(600, {1})};
    const struct {
        const char* name;
        std::vector<ModelRecord> records;
        std::optional<uint32_t> truncation;
        int64_t shift;
        bool refused;
    } cases[] = {
        {"after a header", pastHeader, std::nullopt, 512, false},
        {"after a header, cut", pastHeader, 800, 512, false},
        {"without the header", pastHeader, std::nullopt, -512, false},
        {"without the header, cut", pastHeader, 800, -512, false},
        {"without the header, an empty run in it", emptyRunInHeader, std::nullopt, -512, false},
        {"without the header, a record reaching into it", intoHeader, std::nullopt, -512, true},
        {"without the header, cut inside it", pastHeader, 511, -512, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes patchBytes = stream(encode(c.records));
        if (c.truncation) patchBytes.insert(patchBytes.end(), {0, static_cast<uint8_t>(*c.truncation >> 8),
                                                               static_cast<uint8_t>(*c.truncation)});
        TempFile p(container(image(300), patchBytes), "patch.exe_backup");
        const Bytes target = pattern(2000, 3);
        TempFile t(target, "data.bin");
        const patch::Status status = patch::applyPatch(p.path(), t.path(), nullptr, c.shift);
        if (c.refused) {
            expectFileError(status, patch::FileAction::Write, t.path(), patch::changesHeaderText);
            EXPECT_EQ(t.content(), target);
            continue;
        }
        ASSERT_TRUE(status.ok()) << patch::errorMessage(status.error);
        std::vector<ModelRecord> moved = c.records;
        for (ModelRecord& r : moved) r.offset = static_cast<uint32_t>(r.offset + c.shift);
        Bytes expected = applyModel(target, moved);
        if (c.truncation) expected.resize(static_cast<size_t>(*c.truncation + c.shift));
        EXPECT_EQ(t.content(), expected);
    }
}
