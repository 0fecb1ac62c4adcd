// Applying BPS patches to files through the temporary file beside the target: results checked
// against the model, across the writer's and the source cache's block boundaries; failures leave
// the target as it was and no temporary file.
#include "patch/bps_apply.h"

#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>

#include "patch/bps_memory.h"
#include "patch/replacement.h"
#include "support/bps_model.h"
#include "support/ips_bytes.h"

using testing_bps::Action;
using testing_bps::Bytes;
using testing_ips::TempFile;

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

Bytes pattern(size_t n, uint32_t seed) {
    Bytes out(n);
    std::mt19937 random(seed);
    for (uint8_t& b : out) b = static_cast<uint8_t>(random());
    return out;
}

struct Numbers final : patch::BpsSink {
    std::vector<uint64_t> numbers;
    std::vector<patch::BpsAction> actions;
    bool action(uint64_t number, const patch::BpsAction& action) override {
        numbers.push_back(number);
        actions.push_back(action);
        return true;
    }
};

// Applies `patch`, held in a file of its own, to a target file holding `original`.
struct Applied {
    Applied(const Bytes& original, const Bytes& patchBytes, bool backup = false)
        : target(original, "data.bin"), patchFile(patchBytes, "fix.bps") {
        platform::File file;
        EXPECT_TRUE(file.open(patchFile.path().c_str(), platform::File::Mode::ReadShared));
        patch::BpsInput input(file, patchFile.path(), 0, static_cast<int64_t>(patchBytes.size()));
        status = patch::applyBps(input, target.path(), backup ? backupPath() : std::string(), &sink);
    }
    std::string backupPath() const { return target.path() + "_backup"; }
    TempFile target;
    TempFile patchFile;
    Numbers sink;
    patch::Status status;
};

}  // namespace

TEST(BpsApply, WritesTheModelsResultAndReplacesTheTarget) {
    const Bytes source = testing_ips::text("The original file, with some words in it.");
    const std::vector<Action> actions{testing_bps::sourceRead(4), testing_bps::targetRead(testing_ips::text("patched")),
                                      testing_bps::sourceCopy(5, 12), testing_bps::targetCopy(6, 1),
                                      testing_bps::targetCopy(20, -3)};
    const Bytes expected = testing_bps::applyModel(source, actions).value();
    Applied run(source, testing_bps::patchFor(source, actions));
    ASSERT_TRUE(run.status.ok()) << run.status.error.reason;
    EXPECT_EQ(run.target.content(), expected);
    EXPECT_FALSE(exists(patch::temporaryPathOf(run.target.path())));
    EXPECT_FALSE(exists(run.backupPath()));
    EXPECT_EQ(run.sink.numbers, (std::vector<uint64_t>{1, 2, 3, 4, 5}));
    ASSERT_EQ(run.sink.actions.size(), 5u);
    EXPECT_EQ(run.sink.actions[2].to, 11u);
    EXPECT_EQ(run.sink.actions[2].from, 12u);
}

TEST(BpsApply, KeepsTheOriginalAsTheBackupAndItsPermissions) {
    const Bytes source = pattern(1000, 1);
    const std::vector<Action> actions{testing_bps::sourceCopy(500, 500), testing_bps::sourceCopy(500, -1000)};
    Applied run(source, testing_bps::patchFor(source, actions), true);
    ASSERT_TRUE(run.status.ok()) << run.status.error.reason;
    EXPECT_EQ(testing_ips::readAll(run.backupPath()), source);
    Bytes expected(source.begin() + 500, source.end());
    expected.insert(expected.end(), source.begin(), source.begin() + 500);
    EXPECT_EQ(run.target.content(), expected);

    // Again over the backup now there, with the target's permission bits going to the result.
    ASSERT_EQ(chmod(run.target.path().c_str(), 0640), 0);
    platform::File file;
    const Bytes back = testing_bps::patchFor(expected, actions);
    testing_ips::writeAll(run.patchFile.path(), back);
    ASSERT_TRUE(file.open(run.patchFile.path().c_str(), platform::File::Mode::ReadShared));
    patch::BpsInput input(file, run.patchFile.path(), 0, static_cast<int64_t>(back.size()));
    ASSERT_TRUE(patch::applyBps(input, run.target.path(), run.backupPath(), nullptr).ok());
    EXPECT_EQ(run.target.content(), source);
    EXPECT_EQ(testing_ips::readAll(run.backupPath()), expected);
    struct stat st;
    ASSERT_EQ(stat(run.target.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Megabytes of result, with copies that reach back past the bytes the writer keeps in memory and
// source copies jumping across more blocks than the cache holds, against the patch applied in
// memory and the model.
TEST(BpsApply, AgreesWithTheModelAcrossBlocks) {
    std::mt19937 random(2027);
    const Bytes source = pattern(5 << 20, 7);
    std::vector<Action> actions;
    int64_t sourceCursor = 0, targetCursor = 0;
    uint64_t out = 0;
    while (out < (6u << 20)) {
        const uint64_t length = 1 + random() % 300000;
        switch (random() % 5) {
            case 0:
                if (out + length > source.size()) continue;
                actions.push_back(testing_bps::sourceRead(length));
                break;
            case 1: actions.push_back(testing_bps::targetRead(pattern(length % 5000 + 1, random()))); break;
            case 2: {
                const int64_t at = random() % (source.size() - length);
                actions.push_back(testing_bps::sourceCopy(length, at - sourceCursor));
                sourceCursor = at + int64_t(length);
                break;
            }
            default: {
                if (out == 0) continue;
                // Far back, or a short run right behind the end.
                const int64_t at =
                    random() % 2 ? int64_t(random() % out) : int64_t(out - 1 - random() % std::min<uint64_t>(out, 4));
                actions.push_back(testing_bps::targetCopy(length, at - targetCursor));
                targetCursor = at + int64_t(length);
                break;
            }
        }
        out += actions.back().length;
    }
    const Bytes expected = testing_bps::applyModel(source, actions).value();
    const Bytes patchBytes = testing_bps::patchFor(source, actions);
    Bytes inMemory;
    ASSERT_TRUE(
        patch::applyBpsInMemory(source.data(), source.size(), patchBytes.data(), patchBytes.size(), "fix.bps", inMemory)
            .ok());
    EXPECT_TRUE(inMemory == expected);
    Applied run(source, patchBytes);
    ASSERT_TRUE(run.status.ok()) << run.status.error.reason;
    EXPECT_TRUE(run.target.content() == expected);
}

TEST(BpsApply, AFailureLeavesTheTargetAndNoTemporaryFile) {
    const Bytes source = pattern(3 << 20, 3);
    const uint32_t sourceCrc = testing_bps::zlibCrc(source);
    // Two megabytes written out before the action that breaks a rule.
    const Bytes midway = testing_bps::patchBytes(
        source.size(), 4 << 20,
        testing_bps::encodeActions({testing_bps::sourceRead(2 << 20), testing_bps::sourceCopy(1 << 20, 3 << 20)}),
        sourceCrc, 0);
    const Bytes wrongResult =
        testing_bps::patchBytes(source.size(), source.size(),
                                testing_bps::encodeActions({testing_bps::sourceRead(source.size())}), sourceCrc, 1);
    const Bytes otherSize =
        testing_bps::patchFor(Bytes(source.begin(), source.end() - 1), {testing_bps::sourceRead(5)});
    Bytes damaged = testing_bps::patchFor(source, {testing_bps::sourceRead(5)});
    damaged[6] ^= 4;
    const struct {
        const char* name;
        Bytes patch;
        const char* reason;
    } cases[] = {
        {"a copy past the source's end", midway, "Action 2 of the BPS patch reads past the end of the source"},
        {"a result with another CRC-32", wrongResult, patch::bpsWrongResultText},
        {"a source of another size", otherSize, patch::bpsWrongSourceText},
        {"a damaged patch", damaged, "The BPS patch is damaged: its CRC-32 does not match"},
    };
    for (const auto& c : cases) {
        for (bool backup : {false, true}) {
            Applied run(source, c.patch, backup);
            EXPECT_FALSE(run.status.ok()) << c.name;
            EXPECT_EQ(run.status.error.reason, c.reason) << c.name;
            EXPECT_TRUE(run.target.content() == source) << c.name;
            EXPECT_FALSE(exists(patch::temporaryPathOf(run.target.path()))) << c.name;
            EXPECT_FALSE(exists(run.backupPath())) << c.name;
        }
    }
}

TEST(BpsApply, ReportsATargetThatCannotBeOpened) {
    const Bytes source = testing_ips::text("abc");
    const Bytes patchBytes = testing_bps::patchFor(source, {testing_bps::sourceRead(3)});
    TempFile patchFile(patchBytes, "fix.bps");
    platform::File file;
    ASSERT_TRUE(file.open(patchFile.path().c_str(), platform::File::Mode::ReadShared));
    patch::BpsInput input(file, patchFile.path(), 0, static_cast<int64_t>(patchBytes.size()));
    const std::string missing = patchFile.directory() + "/missing.bin";
    patch::Status status = patch::applyBps(input, missing, std::string(), nullptr);
    EXPECT_EQ(status.error.action, patch::FileAction::Open);
    EXPECT_EQ(status.error.path, missing);
    EXPECT_FALSE(exists(patch::temporaryPathOf(missing)));
}

// A copier header the patch's file lacks, kept before the result: the patch applies to what
// follows it, with copies reaching back across the writer's buffer.
TEST(BpsApply, KeepsACopierHeaderBeforeTheResult) {
    const Bytes source = pattern(3 << 20, 11);
    const std::vector<Action> actions{testing_bps::sourceRead(1 << 20), testing_bps::targetRead(pattern(100, 2)),
                                      testing_bps::sourceCopy(1 << 20, 9), testing_bps::targetCopy(5000, 10),
                                      testing_bps::targetCopy(70000, -4000)};
    Bytes expected = pattern(512, 5);
    Bytes target = expected;
    target.insert(target.end(), source.begin(), source.end());
    const Bytes result = testing_bps::applyModel(source, actions).value();
    expected.insert(expected.end(), result.begin(), result.end());
    const Bytes patchBytes = testing_bps::patchFor(source, actions);

    TempFile file(target, "data.bin");
    TempFile patchFile(patchBytes, "fix.bps");
    platform::File opened;
    ASSERT_TRUE(opened.open(patchFile.path().c_str(), platform::File::Mode::ReadShared));
    for (uint64_t kept : {uint64_t{0}, uint64_t{512}}) {
        patch::BpsInput input(opened, patchFile.path(), 0, static_cast<int64_t>(patchBytes.size()));
        patch::Replacement replacement(file.path());
        const patch::Status status = patch::writeBpsResult(input, file.path(), nullptr, replacement, kept);
        if (kept == 0) {
            // Without the header taken off, the file is not the patch's source.
            EXPECT_EQ(status.error.reason, patch::bpsWrongSourceText);
            continue;
        }
        ASSERT_TRUE(status.ok()) << status.error.reason;
        ASSERT_TRUE(replacement.replaceTarget().ok());
        EXPECT_TRUE(file.content() == expected);
    }
}
