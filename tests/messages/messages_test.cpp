// The sentences the window and the tools share.
#include "messages/messages.h"

#include <gtest/gtest.h>

// The backup sentences keep only the file name and append _backup to it, so /games/data.bin and a
// bare data.bin both yield data.bin_backup.
TEST(Messages, Backups) {
    EXPECT_EQ(messages::backupCreatedText("/games/data.bin"), "Backup copy of the file: data.bin_backup");
    EXPECT_EQ(messages::backupNotCreatedText("data.bin"),
              "Backup copy of the file data.bin_backup has not been created!");
    EXPECT_EQ(messages::replaceBackupQuestion("/games/data.bin"), "Replace the existing backup copy data.bin_backup?");
}

TEST(Messages, VerdictsAndRights) {
    EXPECT_EQ(messages::sizesText(5, 100),
              "It is 5 bytes long; the file this patch was made for is 100 bytes long.");
    // Here and in the administrator sentence the path appears whole, unlike in the backup
    // sentences. The second path uses backslashes and contains a space, and must come through
    // unquoted and unchanged.
    EXPECT_EQ(messages::notAsPatchedText("/games/data.bin"),
              "After patching, /games/data.bin is not the file this patch makes: its size or CRC-32 differs. "
              "The disk may be failing, or another program may have changed the file.");
    EXPECT_EQ(messages::needsAdministratorText("C:\\Program Files\\Game\\data.bin"),
              "C:\\Program Files\\Game\\data.bin cannot be changed without administrator rights.");
    // This sentence has no closing full stop, and the comparison is exact.
    EXPECT_EQ(messages::runAsAdministratorText("ipsapply"),
              "Run ipsapply again in a console started as administrator");
}
