#include "platform/path.h"

#include <windows.h>

#include "platform/unicode.h"

namespace platform {

const char folderSeparators[] = ":\\/";

namespace {
// The wide functions take paths of up to 32,767 characters and the zero after them.
const DWORD longestPath = 32768;
}  // namespace

std::string programPath() {
    Utf16 path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD room = static_cast<DWORD>(path.size());
        const DWORD n = GetModuleFileNameW(nullptr, &path[0], room);
        if (n == 0) return std::string();
        if (n < room) return toUtf8(Utf16View(path.data(), n));
        // Cut short: try again with more room, up to the longest path there can be.
        if (room >= longestPath) return std::string();
        path.resize(room * 2 < longestPath ? room * 2 : longestPath);
    }
}

std::string currentDirectory() {
    Utf16 path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD room = static_cast<DWORD>(path.size());
        const DWORD n = GetCurrentDirectoryW(room, &path[0]);
        if (n == 0) return std::string();
        if (n < room) return toUtf8(Utf16View(path.data(), n));
        // Too small: n is the room it needs, the zero included.
        path.resize(n);
    }
}

bool setCurrentDirectory(const std::string& path) { return SetCurrentDirectoryW(toUtf16(path).c_str()) != 0; }

std::string fullPath(const std::string& path) {
    const Utf16 relative = toUtf16(path);
    const DWORD room = GetFullPathNameW(relative.c_str(), 0, nullptr, nullptr);
    if (room == 0) return path;
    Utf16 full(room, L'\0');
    const DWORD n = GetFullPathNameW(relative.c_str(), room, &full[0], nullptr);
    if (n == 0 || n >= room) return path;
    return toUtf8(Utf16View(full.data(), n));
}

std::string temporaryFolder() {
    // The system's answer is at most MAX_PATH + 1 characters, the zero included.
    Utf16 folder(MAX_PATH + 1, L'\0');
    const DWORD n = GetTempPathW(static_cast<DWORD>(folder.size()), &folder[0]);
    if (n == 0 || n >= folder.size()) return std::string();
    return toUtf8(Utf16View(folder.data(), n));
}

}  // namespace platform
