#include "patch/texts.h"

#include "platform/path.h"

namespace patch {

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
    const std::string name = platform::fileNameOf(targetPath);
    return name + "_backup already exists and is not a copy of " + name +
           " as it is now (it may be the only unpatched copy). Replace it with a copy of " + name +
           " before patching?";
}

std::string readOnlyQuestion(const std::string& targetPath) {
    return targetPath + " is read-only. Make it writable and patch it?";
}

std::string restoreQuestion(const std::string& targetPath) {
    return "This file is already patched. Restore the unpatched file from " + platform::fileNameOf(targetPath) +
           "_backup?";
}

std::string restoredText(const std::string& targetPath) {
    return "The unpatched file has been restored from " + platform::fileNameOf(targetPath) + "_backup.";
}

std::string temporaryFileRefusal(const std::string& path) {
    return path + " is a temporary file of this patch program: it cannot be patched. Please choose the file to patch.";
}

std::string needsAdministratorText(const std::string& path) {
    return path + " cannot be changed without administrator rights.";
}

}  // namespace patch
