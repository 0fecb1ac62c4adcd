// The sentences only the window says.
#include "shell/window_texts.h"

#include <gtest/gtest.h>

TEST(WindowTexts, SelfCopyAndBackupQuestion) {
    // "as not been" is the system's own text, spelling included.
    EXPECT_EQ(SelfCopyNotCreatedText("/patches/update.exe"),
              "Backup copy of the file update.exe_backup as not been created!");
    EXPECT_STREQ(PatchWithoutBackupQuestion, "Patch the file without a backup copy?");
}
