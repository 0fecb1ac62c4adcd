// What "Patch!" finds where the target backup goes: nothing, a file holding the target's content,
// or a different file that it must not replace unasked.
#include "patch/target_backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "support/ips_bytes.h"

using namespace testing_ips;
using patch::ExistingBackup;

namespace {

// Long enough to be compared in more than one piece.
Bytes large(uint8_t last) {
    Bytes bytes = filled(200000, 'x');
    bytes.back() = last;
    return bytes;
}

TEST(ExistingBackup, ComparesTheContent) {
    const struct {
        const char* name;
        Bytes target, backup;
        ExistingBackup expected;
    } cases[] = {
        {"same bytes", text("0123456789"), text("0123456789"), ExistingBackup::Same},
        {"both empty", {}, {}, ExistingBackup::Same},
        {"same large bytes", large('a'), large('a'), ExistingBackup::Same},
        {"one byte differs", text("0123456789"), text("0123456780"), ExistingBackup::Different},
        {"the last of many bytes differs", large('a'), large('b'), ExistingBackup::Different},
        {"backup shorter", text("0123456789"), text("012345678"), ExistingBackup::Different},
        {"backup longer", text("0123456789"), text("0123456789A"), ExistingBackup::Different},
        {"empty backup", text("0123456789"), {}, ExistingBackup::Different},
    };
    for (const auto& c : cases) {
        TempFile target(c.target, "data.bin");
        writeAll(target.path() + "_backup", c.backup);
        EXPECT_EQ(patch::existingBackup(target.path()), c.expected) << c.name;
    }
}

TEST(ExistingBackup, NoFileOfThatName) {
    TempFile target(text("0123456789"), "data.bin");
    EXPECT_EQ(patch::existingBackup(target.path()), ExistingBackup::None);
    // A folder of that name is no backup: copying onto it fails later.
    ASSERT_EQ(mkdir((target.path() + "_backup").c_str(), 0700), 0);
    EXPECT_EQ(patch::existingBackup(target.path()), ExistingBackup::None);
}

TEST(ExistingBackup, WhatCannotBeComparedCountsAsDifferent) {
    // The target is gone: nothing tells that the backup is only a copy of it.
    TempFile target(text("0123456789"), "data.bin");
    writeAll(target.path() + "_backup", text("0123456789"));
    ASSERT_EQ(std::remove(target.path().c_str()), 0);
    EXPECT_EQ(patch::existingBackup(target.path()), ExistingBackup::Different);
}

}  // namespace
