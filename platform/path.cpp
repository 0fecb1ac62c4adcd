/*
 * Cuts path strings at the index nameStart finds, so folderOf plus fileNameOf gives the path back.
 */
#include "platform/path.h"

namespace platform {

namespace {

size_t nameStart(const std::string& path) {
    size_t separator = path.find_last_of(folderSeparators);
    return separator == std::string::npos ? 0 : separator + 1;
}

}  // namespace

std::string fileNameOf(const std::string& path) { return path.substr(nameStart(path)); }

std::string folderOf(const std::string& path) { return path.substr(0, nameStart(path)); }

std::string withoutExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    // In "a.b/c" the dot at 1 precedes the name at 4, so nothing is cut.
    return dot == std::string::npos || dot < nameStart(path) ? path : path.substr(0, dot);
}

}  // namespace platform
