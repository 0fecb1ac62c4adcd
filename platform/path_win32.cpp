#include "platform/path.h"

#include <windows.h>

namespace platform {

const char folderSeparators[] = ":\\/";

std::string programPath() {
    char path[MAX_PATH + 1];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A path that does not fit comes back cut short: no path is better than a wrong one.
    if (n == 0 || n >= sizeof path) return std::string();
    return std::string(path, n);
}

}  // namespace platform
