// The sentences the window and the tools share.
#include "messages/messages.h"

#include <gtest/gtest.h>

TEST(Messages, Backups) {
    EXPECT_EQ(messages::backupCreatedText("/games/data.bin"), "Backup copy of the file: data.bin_backup");
    EXPECT_EQ(messages::backupNotCreatedText("data.bin"),
              "Backup copy of the file data.bin_backup has not been created!");
    EXPECT_EQ(messages::restoredText("/games/data.bin"), "The unpatched file has been restored from data.bin_backup.");
    EXPECT_EQ(messages::temporaryFileRefusal("/games/data.bin.selfpatch-temp"),
              "/games/data.bin.selfpatch-temp is a temporary file of this patch program: it cannot be patched. "
              "Please choose the file to patch.");
}

TEST(Messages, VerdictsAndRights) {
    EXPECT_EQ(messages::notMadeForText({2097152, 0x0A1B2C3Du}, {999, 0xFFFFFFFFu}),
              "This file is not the one this patch was made for: it is 2,097,152 bytes long, CRC-32 0A1B2C3D; the "
              "file this patch was made for is 999 bytes long, CRC-32 FFFFFFFF.");
    EXPECT_EQ(messages::notMadeForText({0, 0}, {1000, 1}),
              "This file is not the one this patch was made for: it is 0 bytes long, CRC-32 00000000; the file "
              "this patch was made for is 1,000 bytes long, CRC-32 00000001.");
    EXPECT_EQ(messages::notAsPatchedText("/games/data.bin"),
              "After patching, /games/data.bin is not the file this patch makes: its size or CRC-32 differs. "
              "The disk may be failing, or another program may have changed the file.");
    EXPECT_EQ(messages::patchedAnywayText("/games/data.bin", false),
              "/games/data.bin has been patched, but it is not the file this patch makes: it was not the file "
              "this patch was made for.");
    EXPECT_EQ(messages::patchedAnywayText("/games/data.bin", true),
              "/games/data.bin has been patched, but it is not the file this patch makes: it was not the file "
              "this patch was made for. The unpatched file is in data.bin_backup.");
    EXPECT_EQ(messages::needsAdministratorText("C:\\Program Files\\Game\\data.bin"),
              "C:\\Program Files\\Game\\data.bin cannot be changed without administrator rights.");
    EXPECT_EQ(messages::runAsAdministratorText("ipsapply"),
              "Run ipsapply again in a console started as administrator");
}
