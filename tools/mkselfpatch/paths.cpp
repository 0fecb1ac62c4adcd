#include "tools/mkselfpatch/paths.h"

namespace mkselfpatch {

namespace {

// Windows accepts both slashes and a drive prefix ("C:fix.exe"); POSIX names may hold backslashes.
size_t nameStart(const std::string& path) {
#ifdef _WIN32
    size_t separator = path.find_last_of("\\/:");
#else
    size_t separator = path.rfind('/');
#endif
    return separator == std::string::npos ? 0 : separator + 1;
}

}  // namespace

std::string folderOf(const std::string& path) { return path.substr(0, nameStart(path)); }

std::string withExtension(const std::string& path, const char* extension) {
    size_t dot = path.rfind('.');
    std::string stem = dot == std::string::npos || dot < nameStart(path) ? path : path.substr(0, dot);
    return stem + extension;
}

}  // namespace mkselfpatch
