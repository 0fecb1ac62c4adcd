#include "patch/texts.h"

namespace patch {

std::string fileNameOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string backupPathOf(const std::string& path) { return path + "_backup"; }

const char wrongIpsText[] = "Wrong IPS file!";
const char completedText[] = "Operation completed!";

std::string selfCopyNotCreatedText(const std::string& programPath) {
    return "Backup copy of the file " + fileNameOf(programPath) + "_backup as not been created!";
}

std::string backupCreatedText(const std::string& targetPath) {
    return "Backup copy of the file: " + fileNameOf(targetPath) + "_backup";
}

std::string backupNotCreatedText(const std::string& targetPath) {
    return "Backup copy of the file " + fileNameOf(targetPath) + "_backup has not been created!";
}

}  // namespace patch
