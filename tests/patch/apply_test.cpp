// Applying record streams, checked against the model of the record semantics: to targets in
// memory here (the file target through the engine in engine_test.cpp), and to both when the patch
// file is cut between the check and the writes.
#include "patch/apply.h"

#include <gtest/gtest.h>

#include <random>
#include <unistd.h>

#include "model.h"
#include "patch/target_writer.h"
#include "support/ips_bytes.h"

using namespace testing_ips;

namespace {

Bytes pattern(size_t n, uint8_t seed) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(seed + i * 13);
    return out;
}

struct Numbers final : patch::RecordSink {
    std::vector<uint32_t> numbers;
    bool record(uint32_t number, const patch::Record&) override {
        numbers.push_back(number);
        return true;
    }
};

patch::Status applyInMemory(const Bytes& records, Bytes& target, Numbers* sink = nullptr) {
    patch::RecordReader reader(records.data(), records.size());
    patch::MemoryTarget into(target);
    return patch::applyRecords(reader, into, sink);
}

}  // namespace

TEST(ApplyRecords, InMemoryLikeTheModel) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const Bytes original = pattern(random() % 3 == 0 ? 0 : random() % 5000, static_cast<uint8_t>(seed));
        std::vector<ModelRecord> records;
        for (int i = 0, n = static_cast<int>(random() % 60); i < n; ++i) {
            uint32_t offset = random() % 7000;
            uint32_t length = random() % 4 == 0 ? random() % 3000 : random() % 20;
            if (random() % 3 == 0)
                records.push_back(rleRecord(offset, static_cast<uint16_t>(length), static_cast<uint8_t>(random())));
            else
                records.push_back(dataRecord(offset, pattern(length + 1, static_cast<uint8_t>(random()))));
        }
        Bytes target = original;
        Numbers sink;
        Bytes bytes = encode(records);
        addEnd(bytes);
        ASSERT_TRUE(applyInMemory(bytes, target, &sink).ok());
        EXPECT_TRUE(target == applyModel(original, records));
        ASSERT_EQ(sink.numbers.size(), records.size());
        for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(sink.numbers[i], i + 1);
    }
}

// Nothing is written unless the stream can be read to "EOF", however many records come first.
TEST(ApplyRecords, CutStreamWritesNothing) {
    Bytes bytes = encode({dataRecord(0, {1, 2, 3}), rleRecord(50, 10, 4), dataRecord(10, {5})});
    const Bytes original = pattern(20, 3);
    for (size_t cut = 0; cut <= bytes.size() + 2; ++cut) {
        SCOPED_TRACE(cut);
        Bytes stream(bytes.begin(), bytes.begin() + static_cast<long>(std::min(cut, bytes.size())));
        if (cut > bytes.size()) stream.insert(stream.end(), {'E', 'O'});  // a cut end marker
        Bytes target = original;
        patch::Status s = applyInMemory(stream, target);
        ASSERT_EQ(s.kind, patch::Status::Kind::FileError);
        EXPECT_EQ(s.error.reason, "The file ends in the middle of the patch");
        EXPECT_EQ(target, original);
    }
}

// A sink that stops the walk says why: the step fails as a read of the patch file with the sink's
// reason, and nothing is written.
TEST(ApplyRecords, ASinkThatStopsSaysWhy) {
    struct Stopper final : patch::RecordSink {
        bool record(uint32_t number, const patch::Record&) override { return number < 2; }
        std::string stopReason() const override { return "The listing is full"; }
    };
    Bytes bytes = encode({dataRecord(0, {1}), dataRecord(1, {2}), dataRecord(2, {3})});
    addEnd(bytes);
    TempFile patchFile(bytes);
    platform::File p;
    ASSERT_TRUE(p.open(patchFile.path().c_str(), platform::File::Mode::ReadWriteShared));
    patch::RecordReader reader(p, patchFile.path(), 0);
    const Bytes original = pattern(10, 5);
    Bytes target = original;
    patch::MemoryTarget into(target);
    Stopper stopper;
    const patch::Status s = patch::applyRecords(reader, into, &stopper);
    ASSERT_EQ(s.kind, patch::Status::Kind::FileError);
    EXPECT_EQ(s.error.action, patch::FileAction::Read);
    EXPECT_EQ(s.error.path, patchFile.path());
    EXPECT_EQ(s.error.reason, "The listing is full");
    EXPECT_EQ(target, original);
}

// The file target over targets and spans of records several times what it gathers at once: gaps
// just under and over what it reads rather than writing apart, records in order, reversed and
// shuffled, overlapping, and growing the file.
TEST(ApplyRecords, FileTargetLikeTheModel) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const Bytes original = pattern(seed % 2 == 0 ? 3u << 20 : random() % 1000, static_cast<uint8_t>(seed));
        std::vector<ModelRecord> records;
        uint32_t at = random() % 100;
        for (int i = 0; i < 200; ++i) {
            const uint32_t length = random() % 8 == 0 ? 1 + random() % 0xFFFF : 1 + random() % 100;
            if (random() % 4 == 0)
                records.push_back(rleRecord(at, static_cast<uint16_t>(length), static_cast<uint8_t>(random())));
            else
                records.push_back(dataRecord(at, pattern(length, static_cast<uint8_t>(random()))));
            const uint32_t gaps[] = {0, 1, 16383, 16384, 16385, 70000, static_cast<uint32_t>(random() % 300000)};
            at = std::min<uint32_t>(at + length / 2 + gaps[random() % 7], 0xF00000);
            if (at == patch::endOffset) ++at;
        }
        if (seed % 3 == 1) std::reverse(records.begin(), records.end());
        if (seed % 3 == 0) std::shuffle(records.begin() + 50, records.end(), random);
        Bytes bytes = encode(records);
        addEnd(bytes);

        TempFile file(original);
        platform::File f;
        ASSERT_TRUE(f.open(file.path().c_str(), platform::File::Mode::ReadWriteShared));
        patch::RecordReader reader(bytes.data(), bytes.size());
        patch::TargetWriter writer(f, file.path());
        ASSERT_TRUE(patch::applyRecords(reader, writer, nullptr).ok());
        EXPECT_TRUE(file.content() == applyModel(original, records));
    }
}

// A patch file cut after its check and before the records are read again: the records before the
// cut are written (into a file target too, which flushes them), and the error names the patch.
// The stream is longer than the reader's window, so that applying reads the file again; the sink
// cuts it as the check reaches the last record.
TEST(ApplyRecords, PatchCutAfterItsCheck) {
    std::vector<ModelRecord> records;
    for (uint32_t i = 0; i < 40; ++i) records.push_back(dataRecord(i * 3, pattern(60000, static_cast<uint8_t>(i))));
    Bytes bytes = encode(records);
    addEnd(bytes);
    const size_t cut = bytes.size() / 2;
    size_t whole = 0;  // records wholly before the cut
    for (size_t at = 0; at + 5 + 60000 <= cut; at += 5 + 60000) ++whole;
    const Bytes expected = applyModel({}, std::vector<ModelRecord>(records.begin(), records.begin() + static_cast<long>(whole)));
    ASSERT_GT(whole, 0u);

    struct Cutter final : patch::RecordSink {
        const std::string& path;
        size_t at;
        uint32_t last;
        Cutter(const std::string& p, size_t a, uint32_t l) : path(p), at(a), last(l) {}
        bool record(uint32_t number, const patch::Record&) override {
            if (number == last) {
                EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(at)), 0);
            }
            return true;
        }
    };
    for (bool toFile : {false, true}) {
        SCOPED_TRACE(toFile ? "file target" : "memory target");
        TempFile patchFile(bytes);
        TempFile targetFile({});
        Cutter cutter(patchFile.path(), cut, static_cast<uint32_t>(records.size()));
        platform::File p, t;
        ASSERT_TRUE(p.open(patchFile.path().c_str(), platform::File::Mode::ReadWriteShared));
        ASSERT_TRUE(t.open(targetFile.path().c_str(), platform::File::Mode::ReadWriteShared));
        patch::RecordReader reader(p, patchFile.path(), 0);
        Bytes inMemory;
        patch::MemoryTarget memory(inMemory);
        patch::TargetWriter writer(t, targetFile.path());
        patch::Status s = patch::applyRecords(reader, toFile ? static_cast<patch::Target&>(writer) : memory, &cutter);
        ASSERT_EQ(s.kind, patch::Status::Kind::FileError);
        EXPECT_EQ(s.error.path, patchFile.path());
        EXPECT_EQ(s.error.reason, "The file ends in the middle of the patch");
        EXPECT_TRUE((toFile ? targetFile.content() : inMemory) == expected);
    }
}
