// The sentences only the window says.
#include "shell/window_texts.h"

#include <gtest/gtest.h>

TEST(WindowTexts, SelfCopyAndBackupQuestion) {
    // "as not been" is the system's own text, spelling included.
    EXPECT_EQ(SelfCopyNotCreatedText("/patches/update.exe"),
              "Backup copy of the file update.exe_backup as not been created!");
    EXPECT_STREQ(PatchWithoutBackupQuestion, "Patch the file without a backup copy?");
    EXPECT_EQ(ReplaceBackupQuestion("/games/data.bin"),
              "data.bin_backup already exists and is not a copy of data.bin as it is now (it may be the only "
              "unpatched copy). Replace it with a copy of data.bin before patching?");
}

TEST(WindowTexts, ReadOnlyAndRestoreQuestions) {
    EXPECT_EQ(ReadOnlyQuestion("/games/data.bin"), "/games/data.bin is read-only. Make it writable and patch it?");
    EXPECT_EQ(RestoreQuestion("/games/data.bin"),
              "This file is already patched. Restore the unpatched file from data.bin_backup?");
}
