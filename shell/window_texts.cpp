#include "shell/window_texts.h"

#include "patch/backup_path.h"
#include "platform/path.h"

// "as not been": the system's own text, spelling included.
std::string SelfCopyNotCreatedText(const std::string& programPath) {
    return "Backup copy of the file " + platform::fileNameOf(patch::backupPathOf(programPath)) + " as not been created!";
}

const char PatchWithoutBackupQuestion[] = "Patch the file without a backup copy?";

std::string ReplaceBackupQuestion(const std::string& targetPath) {
    const std::string name = platform::fileNameOf(targetPath);
    return name + "_backup already exists and is not a copy of " + name +
           " as it is now (it may be the only unpatched copy). Replace it with a copy of " + name +
           " before patching?";
}

std::string ReadOnlyQuestion(const std::string& targetPath) {
    return targetPath + " is read-only. Make it writable and patch it?";
}

std::string RestoreQuestion(const std::string& targetPath) {
    return "This file is already patched. Restore the unpatched file from " +
           platform::fileNameOf(patch::backupPathOf(targetPath)) + "?";
}
