// The engine's steps, the file sums and the record table when memory runs out: every allocation
// that can fail is made to fail in turn, and each step must then refuse with notEnoughMemoryText,
// naming the file, with the target untouched; none may end the program. And the table's size per
// record.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "allocation.h"
#include "model.h"
#include "patch/engine.h"
#include "patch/file_sum.h"
#include "patch/record_table.h"
#include "patch/verdict.h"
#include "support/ips_bytes.h"

using namespace testing_ips;
using testing_memory::FailingAllocations;

namespace {

// Records enough for the table to need more than one block: one-byte data records and short
// runs, spread over the target and beyond its end.
std::vector<ModelRecord> manyRecords(uint32_t n) {
    std::vector<ModelRecord> records;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t offset = i * 3 % 400000;
        if (i % 5 == 4)
            records.push_back(rleRecord(offset, static_cast<uint16_t>(i % 7), static_cast<uint8_t>(i)));
        else
            records.push_back(dataRecord(offset, {static_cast<uint8_t>(i * 11)}));
    }
    return records;
}

using Step = std::function<patch::Status(const std::string&, const std::string&, patch::RecordSink*)>;

struct Failures {
    size_t runs = 0;  // runs in which an allocation failed
    bool namedContainer = false, namedTarget = false;
};

// Runs `step` with the k-th counted allocation failing, for k = 0, 1, ... until a run meets no
// failure; that run must give `whole`. Every other must fail for want of memory, leaving the
// target as it was.
Failures failEachInTurn(const Step& step, const std::vector<ModelRecord>& records, const Bytes& whole) {
    // With check data after "EOF", which "Select file" reads.
    Bytes patchBytes = stream(encode(records));
    const std::string check = patch::encodeCheckData({{200000, 1}, {whole.size(), 2}});
    patchBytes.insert(patchBytes.end(), check.begin(), check.end());
    const TempFile container(testing_ips::container(filled(3000, 0x90), patchBytes), "Game.exe_backup");
    const Bytes original = filled(200000, 0x33);
    Failures seen;
    for (size_t allowed = 0;; ++allowed) {
        SCOPED_TRACE(allowed);
        TempFile target(original, "data.bin");
        patch::RecordTable table;
        patch::Status status;
        bool failed = false;
        {
            FailingAllocations failing(allowed);
            status = step(container.path(), target.path(), &table);
            failed = failing.failed();
        }
        if (!failed) {
            EXPECT_TRUE(status.ok());
            EXPECT_EQ(table.size(), records.size());
            EXPECT_TRUE(target.content() == whole);
            return seen;
        }
        ++seen.runs;
        EXPECT_EQ(status.kind, patch::Status::Kind::FileError);
        EXPECT_EQ(status.error.reason, patch::notEnoughMemoryText);
        if (status.error.path == container.path()) {
            seen.namedContainer = true;
            EXPECT_EQ(status.error.action, patch::FileAction::Read);
        } else {
            EXPECT_EQ(status.error.path, target.path());
            EXPECT_EQ(status.error.action, patch::FileAction::Write);
            seen.namedTarget = true;
        }
        EXPECT_EQ(patch::errorMessage(status.error),
                  "Cannot " + std::string(status.error.action == patch::FileAction::Read ? "read from " : "write to ") +
                      status.error.path + ": There is not enough memory.");
        EXPECT_TRUE(target.content() == original) << "written although memory ran out";
        if (allowed > 100) {
            ADD_FAILURE() << "the step never completes";
            return seen;
        }
    }
}

}  // namespace

TEST(NotEnoughMemory, SelectingRefusesAtEveryAllocation) {
    const std::vector<ModelRecord> records = manyRecords(150000);
    const Step select = [](const std::string& c, const std::string& t, patch::RecordSink* sink) {
        std::optional<patch::CheckData> check;
        patch::Status status = patch::checkPatchAndTarget(c, t, sink, &check);
        EXPECT_TRUE(!status.ok() || check) << "the check data after \"EOF\" not read";
        return status;
    };
    Failures seen = failEachInTurn(select, records, filled(200000, 0x33));
    // The marker search, the record window and the table's blocks.
    EXPECT_GE(seen.runs, 4u);
    EXPECT_TRUE(seen.namedContainer);
    EXPECT_FALSE(seen.namedTarget);
}

TEST(NotEnoughMemory, PatchingRefusesAtEveryAllocationBeforeWriting) {
    const std::vector<ModelRecord> records = manyRecords(150000);
    Failures seen = failEachInTurn(patch::applyPatch, records, applyModel(filled(200000, 0x33), records));
    // As when selecting, and the target's buffer.
    EXPECT_GE(seen.runs, 5u);
    EXPECT_TRUE(seen.namedContainer);
    EXPECT_TRUE(seen.namedTarget);
}

// Telling the target by its size and CRC, for "Select file" and after "Patch!".
TEST(NotEnoughMemory, FileSumsRefuse) {
    const TempFile file(filled(3 << 20, 0x61), "data.bin");
    patch::FileSum expected;
    ASSERT_TRUE(patch::sumFile(file.path(), expected).ok());
    const patch::CheckData check{expected, {1, 1}};
    for (bool matching : {false, true}) {
        SCOPED_TRACE(matching ? "judgeTarget" : "sumFile");
        size_t runs = 0;
        for (size_t allowed = 0;; ++allowed) {
            patch::FileSum sum;
            patch::Verdict verdict;
            patch::Status status;
            bool failed = false;
            {
                FailingAllocations failing(allowed);
                status = matching ? patch::judgeTarget(file.path(), check, verdict)
                                  : patch::sumFile(file.path(), sum);
                failed = failing.failed();
            }
            const bool done = status.ok();
            const patch::FileError& error = status.error;
            if (!failed) {
                ASSERT_TRUE(done);
                EXPECT_TRUE(matching ? verdict.kind == patch::Verdict::Kind::Original : sum == expected);
                break;
            }
            ++runs;
            EXPECT_FALSE(done);
            EXPECT_EQ(error.path, file.path());
            EXPECT_EQ(error.reason, patch::notEnoughMemoryText);
            ASSERT_LT(allowed, 10u);
        }
        EXPECT_EQ(runs, 1u) << "the 1 MB block";
    }
}

TEST(RecordTableMemory, EightBytesARecord) {
    const size_t before = testing_memory::bytesHeld();
    patch::RecordTable table;
    const uint32_t n = 1000000;
    for (uint32_t i = 1; i <= n; ++i) ASSERT_TRUE(table.record(i, {i % 0xFFFFFF, 1, 0, 0}));
    const size_t used = testing_memory::bytesHeld() - before;
    EXPECT_GE(used, size_t{8} * n);
    // Whole blocks of 65536 rows, and the list of them.
    EXPECT_LE(used, size_t{8} * n + size_t{8} * 65536 + 1024);
    table.clear();
    EXPECT_EQ(testing_memory::bytesHeld(), before);
}

// Every allocation of the table in turn, the list of blocks growing included: the record that
// finds no room is refused, the table lets go of everything, and takes records again afterwards.
TEST(RecordTableMemory, ARecordWithoutRoomEmptiesTheTable) {
    const uint32_t n = 40 * 65536;  // 40 blocks: the list of them grows twice
    size_t runs = 0;
    for (size_t allowed = 0;; ++allowed) {
        SCOPED_TRACE(allowed);
        patch::RecordTable table;
        const size_t before = testing_memory::bytesHeld();
        uint32_t refused = 0;
        {
            FailingAllocations failing(allowed);
            for (uint32_t i = 1; i <= n && refused == 0; ++i)
                if (!table.record(i, {i, 0, 3, 0})) refused = i;
        }
        if (refused == 0) {
            EXPECT_EQ(table.size(), n);
            break;
        }
        ++runs;
        EXPECT_EQ(table.size(), 0u);
        EXPECT_EQ(testing_memory::bytesHeld(), before) << "the table keeps memory after refusing";
        ASSERT_TRUE(table.record(1, {0x1234, 0, 16, 0}));
        EXPECT_EQ(table.row(0).last, "1243");
        ASSERT_LT(allowed, 100u);
    }
    EXPECT_EQ(runs, 40u + 3u);  // each block and each list of blocks (16, 32, 64 slots)
}
