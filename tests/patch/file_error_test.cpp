// The file-error messages the window and the tools show.
#include "patch/file_error.h"

#include <gtest/gtest.h>

#include <utility>

#include "patch/backup_path.h"

TEST(FileErrors, NameTheActionThePathAndTheReason) {
    const std::pair<patch::FileAction, const char*> cases[] = {
        {patch::FileAction::Open, "Cannot open C:\\Games\\data.bin: Why."},
        {patch::FileAction::Read, "Cannot read from C:\\Games\\data.bin: Why."},
        {patch::FileAction::Write, "Cannot write to C:\\Games\\data.bin: Why."},
        {patch::FileAction::Position, "Cannot set the position in C:\\Games\\data.bin: Why."},
        {patch::FileAction::Close, "Cannot close C:\\Games\\data.bin: Why."},
        {patch::FileAction::Delete, "Cannot delete C:\\Games\\data.bin: Why."},
    };
    for (auto [action, text] : cases)
        EXPECT_EQ(patch::errorMessage({action, "C:\\Games\\data.bin", "Why"}), text);
}

TEST(BackupPath, FollowsThePathWithTheSuffix) {
    EXPECT_EQ(patch::backupPathOf("/games/data.bin"), "/games/data.bin_backup");
    EXPECT_EQ(patch::backupPathOf("data.bin"), "data.bin_backup");
}
