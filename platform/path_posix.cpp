#include "platform/path.h"

#include <climits>
#include <unistd.h>

namespace platform {

const char folderSeparators[] = "/";

std::string programPath() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return std::string();
    return std::string(path, static_cast<size_t>(n));
}

}  // namespace platform
