/*
 * Builds the backup path and the messages about patching and backups. The fixed messages are
 * constants, while those that name a file or give sizes are put together on each call.
 */
#include "patch/texts.h"

#include "platform/path.h"

namespace patch {

// The suffix follows the whole name, extension included: "/d/game.bin" gives "/d/game.bin_backup".
// The four messages below that name a backup spell the suffix out themselves, so a change here has
// to be made there too.
std::string backupPathOf(const std::string& path) { return path + "_backup"; }

const char wrongIpsText[] = "Wrong IPS file!";
const char completedText[] = "Operation completed!";
const char patchWithoutBackupQuestion[] = "Patch the file without a backup copy?";
const char alreadyPatchedText[] = "This file is already patched.";
const char notMadeForText[] = "This file is not the one this patch was made for.";

std::string sizesText(uint64_t targetSize, uint64_t originalSize) {
    return "It is " + std::to_string(targetSize) + " bytes long; the file this patch was made for is " +
           std::to_string(originalSize) + " bytes long.";
}

std::string notAsPatchedText(const std::string& targetPath) {
    // Gives the path as passed, whereas the backup messages cut it down to the file name.
    return "After patching, " + targetPath +
           " is not the file this patch makes: its size or CRC-32 differs. The disk may be failing, or "
           "another program may have changed the file.";
}

// "as not been": the system's own text, spelling included.
std::string selfCopyNotCreatedText(const std::string& programPath) {
    return "Backup copy of the file " + platform::fileNameOf(programPath) + "_backup as not been created!";
}

std::string backupCreatedText(const std::string& targetPath) {
    return "Backup copy of the file: " + platform::fileNameOf(targetPath) + "_backup";
}

std::string backupNotCreatedText(const std::string& targetPath) {
    return "Backup copy of the file " + platform::fileNameOf(targetPath) + "_backup has not been created!";
}

std::string replaceBackupQuestion(const std::string& targetPath) {
    return "Replace the existing backup copy " + platform::fileNameOf(targetPath) + "_backup?";
}

// Takes the path whole, so the caller decides how much of it is shown.
std::string needsAdministratorText(const std::string& path) {
    return path + " cannot be changed without administrator rights.";
}

}  // namespace patch
