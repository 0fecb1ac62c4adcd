#include "patch/texts.h"

#include "platform/path.h"

namespace patch {

std::string backupPathOf(const std::string& path) { return path + "_backup"; }

const char wrongIpsText[] = "Wrong IPS file!";
const char completedText[] = "Operation completed!";
const char patchWithoutBackupQuestion[] = "Patch the file without a backup copy?";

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

std::string needsAdministratorText(const std::string& path) {
    return path + " cannot be changed without administrator rights.";
}

}  // namespace patch
