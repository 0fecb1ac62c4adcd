/*
 * Searches the folder with a wildcard and takes names and sizes from the search results, without
 * opening the files.
 */
#include "platform/folder.h"

#include <windows.h>

#include <memory>

#include "platform/unicode.h"

namespace platform {

namespace {
struct EndSearch {
    void operator()(HANDLE search) const { FindClose(search); }
};
}  // namespace

bool listFiles(const std::string& folder, std::vector<FolderFile>& files) {
    files.clear();
    std::string pattern = folder;
    // A drive such as C: gets no backslash, which would turn its current folder into its root: C:
    // becomes C:*, while C:\data becomes C:\data\*.
    if (pattern.empty() || (pattern.back() != '\\' && pattern.back() != '/' && pattern.back() != ':'))
        pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW found;
    HANDLE first = FindFirstFileExW(toUtf16(pattern).c_str(), FindExInfoBasic, &found,
                                    FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (first == INVALID_HANDLE_VALUE) return false;
    const std::unique_ptr<void, EndSearch> search(first);
    // The opening call has already delivered one entry, so it is handled before the next is asked
    // for.
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) continue;
        const uint64_t size = (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        files.push_back({toUtf8(Utf16View(found.cFileName)), size});
    } while (FindNextFileW(search.get(), &found));
    return true;
}

}  // namespace platform
