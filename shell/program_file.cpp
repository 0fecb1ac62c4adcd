#include "shell/program_file.h"

#include "patch/texts.h"
#include "platform/path.h"

std::string BaseName(const std::string& programPath) {
    return platform::withoutExtension(platform::fileNameOf(programPath));
}

std::string SelfCopyPath() { return patch::backupPathOf(platform::programPath()); }
