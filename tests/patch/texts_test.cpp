// The texts the window and ipsapply show.
#include "patch/texts.h"

#include <gtest/gtest.h>

#include "patch/file_error.h"

TEST(Texts, PathsAndMessages) {
    EXPECT_EQ(patch::backupPathOf("/games/data.bin"), "/games/data.bin_backup");
    EXPECT_EQ(patch::backupPathOf("data.bin"), "data.bin_backup");
    // "as not been" is the system's own text, spelling included.
    EXPECT_EQ(patch::selfCopyNotCreatedText("/patches/update.exe"),
              "Backup copy of the file update.exe_backup as not been created!");
    EXPECT_EQ(patch::backupCreatedText("/games/data.bin"), "Backup copy of the file: data.bin_backup");
    EXPECT_EQ(patch::backupNotCreatedText("data.bin"),
              "Backup copy of the file data.bin_backup has not been created!");
    EXPECT_EQ(patch::replaceBackupQuestion("/games/data.bin"),
              "data.bin_backup already exists and is not a copy of data.bin as it is now (it may be the only "
              "unpatched copy). Replace it with a copy of data.bin before patching?");
    EXPECT_EQ(patch::readOnlyQuestion("/games/data.bin"), "/games/data.bin is read-only. Make it writable and patch it?");
    EXPECT_EQ(patch::restoreQuestion("/games/data.bin"),
              "This file is already patched. Restore the unpatched file from data.bin_backup?");
    EXPECT_EQ(patch::restoredText("/games/data.bin"), "The unpatched file has been restored from data.bin_backup.");
    EXPECT_STREQ(patch::patchWithoutBackupQuestion, "Patch the file without a backup copy?");
}

TEST(Texts, FileErrors) {
    const std::pair<patch::FileAction, const char*> cases[] = {
        {patch::FileAction::Open, "Cannot open C:\\Games\\data.bin: Why."},
        {patch::FileAction::Read, "Cannot read from C:\\Games\\data.bin: Why."},
        {patch::FileAction::Write, "Cannot write to C:\\Games\\data.bin: Why."},
        {patch::FileAction::Position, "Cannot set the position in C:\\Games\\data.bin: Why."},
        {patch::FileAction::Close, "Cannot close C:\\Games\\data.bin: Why."},
        {patch::FileAction::Delete, "Cannot delete C:\\Games\\data.bin: Why."},
        {patch::FileAction::Replace, "Cannot replace C:\\Games\\data.bin: Why."},
    };
    for (auto [action, text] : cases)
        EXPECT_EQ(patch::errorMessage({action, "C:\\Games\\data.bin", "Why"}), text);
}
