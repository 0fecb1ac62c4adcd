/*
 * Implements the path queries with POSIX calls and the environment; fullPath builds on
 * currentDirectory and only joins strings, so ".." stays in the result.
 */
#include "platform/path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace platform {

const char folderSeparators[] = "/";

std::string programPath() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no zero and cuts silently, so a completely filled buffer counts as a failure.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return std::string();
    return std::string(path, static_cast<size_t>(n));
}

std::string currentDirectory() {
    std::string path(PATH_MAX, '\0');
    for (;;) {
        if (getcwd(&path[0], path.size()) != nullptr) {
            path.resize(path.find('\0'));
            return path;
        }
        // ERANGE means the buffer was too small; other errors would not go away with more room.
        if (errno != ERANGE) return std::string();
        path.resize(path.size() * 2);
    }
}

bool setCurrentDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

std::string fullPath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    std::string folder = currentDirectory();
    if (folder.empty()) return path;
    return folder + (folder == "/" ? "" : "/") + path;
}

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, which also keeps back() below valid.
    std::string result = folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
    if (result.back() != '/') result += '/';
    return result;
}

}  // namespace platform
