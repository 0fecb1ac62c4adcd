// Reading and applying BPS patches in memory: patches spelled out by hand, each malformed field,
// and random actions, all checked against the model in support/bps_model.h.
#include "patch/bps_memory.h"

#include <gtest/gtest.h>

#include <random>

#include "support/bps_model.h"

using namespace testing_bps;

namespace {

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

patch::Status apply(const Bytes& source, const Bytes& patch, Bytes& target) {
    return patch::applyBpsInMemory(source.data(), source.size(), patch.data(), patch.size(), "fix.bps", target);
}

// The reason of a failed step, or "ok".
std::string outcome(const Bytes& source, const Bytes& patch, Bytes& target) {
    patch::Status status = apply(source, patch, target);
    return status.ok() ? "ok" : status.error.reason;
}

}  // namespace

TEST(BpsMemory, AppliesHandWrittenPatches) {
    const Bytes source = text("Hello, world! The quick brown fox.");
    struct Case {
        const char* name;
        std::vector<Action> actions;
        const char* target;
    };
    const Case cases[] = {
        {"the source unchanged", {sourceRead(34)}, "Hello, world! The quick brown fox."},
        {"a short head of the source", {sourceRead(5)}, "Hello"},
        {"new bytes only", {targetRead(text("abc"))}, "abc"},
        {"a word replaced in place",
         {sourceRead(7), targetRead(text("there")), sourceCopy(22, 12)},
         "Hello, there! The quick brown fox."},
        {"a source copy moving backwards",
         {sourceCopy(5, 14), sourceCopy(5, -19)},
         "The qHello"},
        {"a run: a target copy reading what it writes",
         {targetRead(text("x")), targetCopy(9, 0)},
         "xxxxxxxxxx"},
        {"a repeated pair", {targetRead(text("ab")), targetCopy(6, 0)}, "abababab"},
        {"a target copy from earlier output, then moving back",
         {sourceRead(6), targetCopy(5, 0), targetCopy(2, -5)},
         "Hello,HelloHe"},
        {"copies of zero distance continue where the last one ended",
         {sourceCopy(3, 7), sourceCopy(2, 0)},
         "world"},
    };
    for (const Case& c : cases) {
        const std::optional<Bytes> model = applyModel(source, c.actions);
        ASSERT_TRUE(model) << c.name;
        EXPECT_EQ(*model, text(c.target)) << c.name;
        Bytes target;
        patch::Status status = apply(source, patchFor(source, c.actions), target);
        EXPECT_TRUE(status.ok()) << c.name << ": " << status.error.reason;
        EXPECT_EQ(target, text(c.target)) << c.name;
    }
}

TEST(BpsMemory, ReadsPastTheMetadata) {
    const Bytes source = text("abcdef");
    const std::vector<Action> actions{sourceRead(3), targetRead(text("!"))};
    Bytes target;
    ASSERT_EQ(outcome(source, patchFor(source, actions, text("<xml>\x80\x01</xml>")), target), "ok");
    EXPECT_EQ(target, text("abc!"));
}

// Each field of a patch broken on its own, the rest well formed.
TEST(BpsMemory, RefusesEveryMalformedField) {
    const Bytes source = text("0123456789");
    const uint32_t sourceCrc = zlibCrc(source);
    auto sound = [&](const std::vector<Action>& actions, uint64_t targetSize) {
        // The target's CRC-32 does not matter where a patch is refused before the end.
        return patchBytes(source.size(), targetSize, encodeActions(actions), sourceCrc, 0);
    };
    auto withNumber = [&](const Bytes& actions) { return patchBytes(source.size(), 4, actions, sourceCrc, 0); };
    Bytes damaged = patchFor(source, {sourceRead(4)});
    damaged[5] ^= 1;
    Bytes wrongCrc = patchFor(source, {sourceRead(4)});
    wrongCrc.back() ^= 0x80;
    Bytes overflow;  // eleven bytes: more than 64 bits
    for (int i = 0; i < 10; ++i) overflow.push_back(0x7F);
    overflow.push_back(0x81);
    Bytes justOver;  // 2^64 exactly: nine full groups and the offsets carry past 64 bits
    for (int i = 0; i < 9; ++i) justOver.push_back(0x7F);
    justOver.push_back(0x80);
    Bytes headerOverflow{'B', 'P', 'S', '1'};
    headerOverflow.insert(headerOverflow.end(), overflow.begin(), overflow.end());
    headerOverflow.insert(headerOverflow.end(), {0x80, 0x80});
    addLittle32(headerOverflow, sourceCrc);
    addLittle32(headerOverflow, 0);
    addLittle32(headerOverflow, zlibCrc(headerOverflow));
    Bytes longMetadata{'B', 'P', 'S', '1', 0x8A, 0x84, 0x8D};
    longMetadata.insert(longMetadata.end(), {'a', 'b', 'c'});
    addLittle32(longMetadata, sourceCrc);
    addLittle32(longMetadata, 0);
    addLittle32(longMetadata, zlibCrc(longMetadata));
    Bytes cutNumber = encodeActions({sourceRead(4)});
    cutNumber.push_back(0x01);  // a number whose last byte would be in the footer

    struct Case {
        const char* name;
        Bytes patch;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "The BPS patch is too short"},
        {"another header", text("BPS2\x80\x80\x80............"), "The file holds no BPS patch"},
        {"an IPS patch", text("PATCHEOF"), "The file holds no BPS patch"},
        {"shorter than header and footer", text("BPS1\x80\x80\x80"), "The BPS patch is too short"},
        {"a changed byte", damaged, "The BPS patch is damaged: its CRC-32 does not match"},
        {"a wrong patch CRC-32", wrongCrc, "The BPS patch is damaged: its CRC-32 does not match"},
        {"a size beyond 64 bits", headerOverflow, "The BPS patch's header holds a number too large to be read"},
        {"metadata longer than the patch", longMetadata, "The BPS patch's header runs into its footer"},
        {"an action's number beyond 64 bits", withNumber(overflow), "Action 1 of the BPS patch holds a number too large to be read"},
        {"an action's number of 2^64", withNumber(justOver), "Action 1 of the BPS patch holds a number too large to be read"},
        {"a number running into the footer", patchBytes(10, 4, cutNumber, sourceCrc, 0),
         "Action 2 of the BPS patch runs into the footer"},
        {"a source read past the source's end", sound({sourceRead(11)}, 11), "Action 1 of the BPS patch reads past the end of the source"},
        {"a source read after the source's end", sound({targetRead(Bytes(10)), sourceRead(1)}, 11),
         "Action 2 of the BPS patch reads past the end of the source"},
        {"writing past the target size", sound({sourceRead(5)}, 4), "Action 1 of the BPS patch writes past the end of the target"},
        {"a target read into the footer", patchBytes(10, 20, Bytes{0x80 | (19 << 2 | 1), 'a'}, sourceCrc, 0),
         "Action 1 of the BPS patch runs into the footer"},
        {"a source copy before the start", sound({sourceCopy(1, -1)}, 1), "Action 1 of the BPS patch reads before the start of the source"},
        {"a source copy moving past the end", sound({sourceCopy(1, 11)}, 1), "Action 1 of the BPS patch reads past the end of the source"},
        {"a source copy reading past the end", sound({sourceCopy(3, 8)}, 3), "Action 1 of the BPS patch reads past the end of the source"},
        {"a source copy past the end after a first", sound({sourceCopy(8, 0), sourceCopy(3, 0)}, 11),
         "Action 2 of the BPS patch reads past the end of the source"},
        {"a target copy before anything is written", sound({targetCopy(1, 0)}, 1),
         "Action 1 of the BPS patch copies target bytes not yet written"},
        {"a target copy before the start", sound({sourceRead(2), targetCopy(1, -1)}, 3),
         "Action 2 of the BPS patch copies from before the start of the target"},
        {"a target copy starting at the written end", sound({sourceRead(2), targetCopy(1, 2)}, 3),
         "Action 2 of the BPS patch copies target bytes not yet written"},
        {"a target copy moving far ahead", sound({sourceRead(2), targetCopy(1, 1000)}, 3),
         "Action 2 of the BPS patch copies target bytes not yet written"},
        {"too few bytes written", sound({sourceRead(3)}, 4), "The BPS patch's actions write 3 of the target's 4 bytes"},
        {"nothing written", sound({}, 1), "The BPS patch's actions write 0 of the target's 1 bytes"},
        {"another source", patchBytes(10, 1, encodeActions({sourceRead(1)}), sourceCrc ^ 1, zlibCrc(text("0"))),
         "The source is not the file the BPS patch was made for"},
        {"another source size", patchBytes(11, 1, encodeActions({sourceRead(1)}), sourceCrc, zlibCrc(text("0"))),
         "The source is not the file the BPS patch was made for"},
        {"a wrong target CRC-32", patchBytes(10, 1, encodeActions({sourceRead(1)}), sourceCrc, zlibCrc(text("1"))),
         "The result does not match the BPS patch's target CRC-32"},
    };
    for (const Case& c : cases) {
        Bytes target;
        EXPECT_EQ(outcome(source, c.patch, target), c.reason) << c.name;
    }
    Bytes target;
    patch::Status status = apply(source, damaged, target);
    EXPECT_EQ(status.error.path, "fix.bps");
    EXPECT_EQ(status.error.code, 0);
}

// Random actions, sound or not: the engine applies exactly the patches the model finds sound, with
// the model's result, and refuses the others.
TEST(BpsMemory, AgreesWithTheModelOnRandomActions) {
    std::mt19937 random(27);
    for (int round = 0; round < 3000; ++round) {
        Bytes source(random() % 64);
        for (uint8_t& b : source) b = static_cast<uint8_t>(random() % 4);
        std::vector<Action> actions(random() % 8);
        for (Action& a : actions) {
            a.kind = static_cast<Kind>(random() % 4);
            a.length = 1 + random() % 12;
            a.move = static_cast<int64_t>(random() % 41) - 20;
            if (a.kind == TargetRead)
                for (uint64_t i = 0; i < a.length; ++i) a.data.push_back(static_cast<uint8_t>(random()));
        }
        const std::optional<Bytes> model = applyModel(source, actions);
        Bytes written = model ? *model : Bytes{};
        const Bytes patch = patchBytes(source.size(), model ? model->size() : 4096, encodeActions(actions),
                                       zlibCrc(source), zlibCrc(written));
        Bytes target;
        patch::Status status = apply(source, patch, target);
        ASSERT_EQ(status.ok(), model.has_value()) << "round " << round << ": " << status.error.reason;
        if (model) {
            EXPECT_EQ(target, *model) << "round " << round;
        }
    }
}
