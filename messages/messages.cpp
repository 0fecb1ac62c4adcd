#include "messages/messages.h"

#include "patch/backup_path.h"
#include "platform/path.h"

namespace messages {
namespace {

// Returns the backup's file name without its folder, as the messages name it.
std::string backupNameOf(const std::string& targetPath) {
    return platform::fileNameOf(patch::backupPathOf(targetPath));
}

}  // namespace

const char wrongIpsText[] = "Wrong IPS file!";
const char completedText[] = "Operation completed!";
const char alreadyPatchedText[] = "This file is already patched.";
const char notMadeForText[] = "This file is not the one this patch was made for.";

std::string sizesText(uint64_t targetSize, uint64_t originalSize) {
    return "It is " + std::to_string(targetSize) + " bytes long; the file this patch was made for is " +
           std::to_string(originalSize) + " bytes long.";
}

std::string notAsPatchedText(const std::string& targetPath) {
    return "After patching, " + targetPath +
           " is not the file this patch makes: its size or CRC-32 differs. The disk may be failing, or "
           "another program may have changed the file.";
}

std::string backupCreatedText(const std::string& targetPath) {
    return "Backup copy of the file: " + backupNameOf(targetPath);
}

std::string backupNotCreatedText(const std::string& targetPath) {
    return "Backup copy of the file " + backupNameOf(targetPath) + " has not been created!";
}

std::string replaceBackupQuestion(const std::string& targetPath) {
    return "Replace the existing backup copy " + backupNameOf(targetPath) + "?";
}

std::string needsAdministratorText(const std::string& path) {
    return path + " cannot be changed without administrator rights.";
}

std::string runAsAdministratorText(const std::string& tool) {
    return "Run " + tool + " again in a console started as administrator";
}

}  // namespace messages
