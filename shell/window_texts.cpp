#include "shell/window_texts.h"

#include "patch/backup_path.h"
#include "platform/path.h"

// "as not been": the system's own text, spelling included.
std::string SelfCopyNotCreatedText(const std::string& programPath) {
    return "Backup copy of the file " + platform::fileNameOf(patch::backupPathOf(programPath)) + " as not been created!";
}

const char PatchWithoutBackupQuestion[] = "Patch the file without a backup copy?";
