// The engine's steps on containers that carry a BPS patch: locating it, checking it alone or with
// its target, applying it, and the IPS steps refusing it.
#include "patch/bps_engine.h"

#include <gtest/gtest.h>

#include <fstream>

#include "patch/bps_check.h"
#include "patch/engine.h"
#include "patch/replacement.h"
#include "support/bps_model.h"
#include "support/ips_bytes.h"

using testing_bps::Bytes;
using testing_ips::TempFile;

namespace {

// A program-like image holding near misses of both markers, then four zero bytes and `patch`.
Bytes container(const Bytes& patch) {
    Bytes out = testing_ips::text("MZ image BPS1 PATCH");
    out.insert(out.end(), {0, 0, 0, 'B', 'P', 'S', '1', 0, 0, 0, 0, 'B', 'P', 'S', 0, 0, 0, 0});
    out.insert(out.end(), patch.begin(), patch.end());
    return out;
}

struct Actions final : patch::BpsSink {
    std::vector<patch::BpsAction> actions;
    bool action(uint64_t number, const patch::BpsAction& action) override {
        EXPECT_EQ(number, actions.size() + 1);
        actions.push_back(action);
        return true;
    }
};

}  // namespace

TEST(BpsEngine, ListsAndAppliesThePatchOfAContainer) {
    const Bytes source = testing_ips::text("original bytes of the file");
    // The patch's data holds an IPS marker, which must not count.
    const Bytes data{0, 0, 0, 0, 'P', 'A', 'T', 'C', 'H'};
    const std::vector<testing_bps::Action> actions{testing_bps::sourceRead(9), testing_bps::targetRead(data),
                                                   testing_bps::sourceCopy(4, 6)};
    const Bytes patchBytes = testing_bps::patchFor(source, actions);
    TempFile program(container(patchBytes), "fix.exe");
    TempFile target(source, "data.bin");

    patch::PatchFormat format = patch::PatchFormat::Ips;
    ASSERT_TRUE(patch::patchFormatOf(program.path(), format).ok());
    EXPECT_EQ(format, patch::PatchFormat::Bps);

    Actions listed;
    patch::BpsHeader header;
    ASSERT_TRUE(patch::listBpsPatch(program.path(), target.path(), &listed, header).ok());
    ASSERT_EQ(listed.actions.size(), 3u);
    EXPECT_EQ(listed.actions[1].to, 9u);
    EXPECT_EQ(listed.actions[2].to, 18u);
    EXPECT_EQ(header.sourceSize, source.size());
    EXPECT_EQ(header.targetSize, 22u);
    EXPECT_EQ(header.sourceCrc, testing_bps::zlibCrc(source));
    EXPECT_EQ(target.content(), source);

    // The IPS steps do not take it for IPS.
    EXPECT_EQ(patch::checkPatchAndTarget(program.path(), target.path(), nullptr).kind,
              patch::Status::Kind::WrongHeader);
    EXPECT_EQ(patch::applyPatch(program.path(), target.path(), nullptr).kind, patch::Status::Kind::WrongHeader);
    EXPECT_EQ(target.content(), source);

    Actions applied;
    ASSERT_TRUE(patch::applyBpsPatch(program.path(), target.path(), std::string(), &applied).ok());
    EXPECT_EQ(target.content(), testing_bps::applyModel(source, actions).value());
    EXPECT_EQ(applied.actions.size(), 3u);
}

// The patch alone tells the sizes and CRC-32s of the file it was made for and of the file it makes.
TEST(BpsEngine, ChecksThePatchAloneAndTellsItsFiles) {
    const Bytes source = testing_ips::text("the file the patch was made for");
    const std::vector<testing_bps::Action> actions{testing_bps::sourceRead(8),
                                                   testing_bps::targetRead(testing_ips::text("new"))};
    const Bytes target = testing_bps::applyModel(source, actions).value();
    TempFile program(container(testing_bps::patchFor(source, actions)), "fix.exe");

    Actions checked;
    patch::BpsHeader header;
    ASSERT_TRUE(patch::checkBpsPatch(program.path(), &checked, header).ok());
    EXPECT_EQ(checked.actions.size(), 2u);
    const patch::CheckData check = patch::checkDataOf(header);
    EXPECT_TRUE(check.original == (patch::FileSum{source.size(), testing_bps::zlibCrc(source)}));
    EXPECT_TRUE(check.modified == (patch::FileSum{target.size(), testing_bps::zlibCrc(target)}));
    EXPECT_FALSE(check.afterHeader.has_value());

    // With a target, that target must open.
    const std::string missing = program.directory() + "/missing.bin";
    const patch::Status status = patch::listBpsPatch(program.path(), missing, nullptr, header);
    EXPECT_EQ(status.error.action, patch::FileAction::Open);
    EXPECT_EQ(status.error.path, missing);
}

TEST(BpsEngine, RefusesAnIpsContainerAndNamesTheProgramForABadPatch) {
    const Bytes source = testing_ips::text("abc");
    TempFile target(source, "data.bin");
    TempFile ips(testing_ips::container(testing_ips::text("MZ"), testing_ips::stream({})), "ips.exe");
    patch::BpsHeader header;
    EXPECT_EQ(patch::listBpsPatch(ips.path(), target.path(), nullptr, header).kind, patch::Status::Kind::WrongHeader);
    EXPECT_EQ(patch::checkBpsPatch(ips.path(), nullptr, header).kind, patch::Status::Kind::WrongHeader);
    EXPECT_EQ(patch::applyBpsPatch(ips.path(), target.path(), std::string(), nullptr).kind,
              patch::Status::Kind::WrongHeader);

    // Cut short: the footer is gone, so the CRC-32 cannot match.
    Bytes patchBytes = testing_bps::patchFor(source, {testing_bps::sourceRead(3)});
    patchBytes.resize(patchBytes.size() - 1);
    TempFile program(container(patchBytes), "fix.exe");
    patch::Status status = patch::applyBpsPatch(program.path(), target.path(), std::string(), nullptr);
    EXPECT_EQ(patch::errorMessage(status.error),
              "Cannot read from " + program.path() + ": The BPS patch is damaged: its CRC-32 does not match.");
    EXPECT_EQ(patch::errorMessage(patch::checkBpsPatch(program.path(), nullptr, header).error),
              "Cannot read from " + program.path() + ": The BPS patch is damaged: its CRC-32 does not match.");
    EXPECT_EQ(target.content(), source);
}

TEST(BpsEngine, APlainBpsFileIsItsOwnPatch) {
    const Bytes source = testing_ips::text("plain");
    const Bytes patchBytes =
        testing_bps::patchFor(source, {testing_bps::sourceRead(2), testing_bps::targetRead({'!'})});
    TempFile plain(patchBytes, "fix.bps");
    patch::Patch located;
    ASSERT_TRUE(patch::locatePatch(plain.path(), located).ok());
    EXPECT_EQ(located.format, patch::PatchFormat::Bps);
    EXPECT_EQ(located.firstRecord, 0);
    EXPECT_EQ(located.end, static_cast<int64_t>(patchBytes.size()));
    TempFile target(source, "data.bin");
    ASSERT_TRUE(patch::applyBpsPatch(plain.path(), target.path(), std::string(), nullptr).ok());
    EXPECT_EQ(target.content(), testing_ips::text("pl!"));
}

// The result written first, then put in place with or without a backup, or let go.
TEST(BpsEngine, WritesTheResultBeforeItTakesTheTargetsPlace) {
    const Bytes source = testing_ips::text("0123456789");
    const Bytes patchBytes =
        testing_bps::patchFor(source, {testing_bps::sourceCopy(5, 5), testing_bps::sourceCopy(5, -10)});
    TempFile program(container(patchBytes), "fix.exe");
    TempFile target(source, "data.bin");
    const std::string temporary = patch::temporaryPathOf(target.path());
    {
        patch::Replacement result(target.path());
        ASSERT_TRUE(patch::writeBpsPatchResult(program.path(), target.path(), nullptr, result).ok());
        EXPECT_EQ(testing_ips::readAll(temporary), testing_ips::text("5678901234"));
        EXPECT_EQ(target.content(), source);
    }
    EXPECT_FALSE(std::ifstream(temporary).good()) << "the result is let go";
    {
        patch::Replacement result(target.path());
        ASSERT_TRUE(patch::writeBpsPatchResult(program.path(), target.path(), nullptr, result).ok());
        ASSERT_TRUE(result.replaceTarget(target.path() + "_backup").ok());
    }
    EXPECT_EQ(target.content(), testing_ips::text("5678901234"));
    EXPECT_EQ(testing_ips::readAll(target.path() + "_backup"), source);
}
