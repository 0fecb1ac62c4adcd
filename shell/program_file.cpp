#include "shell/program_file.h"

#include "platform/path.h"

std::string BaseName(const std::string& programPath) {
    return platform::withoutExtension(platform::fileNameOf(programPath));
}
