#include "shell/target_search.h"

#include <memory>
#include <new>

#include "patch/crc32.h"
#include "patch/verdict.h"
#include "platform/file.h"
#include "platform/path.h"
#include "shell/program_file.h"

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (lowerAscii(a[k]) != lowerAscii(b[k])) return false;
    return true;
}

bool startsWith(const std::string& name, const std::string& start) {
    return name.size() >= start.size() && sameName(name.substr(0, start.size()), start);
}

bool isSeparator(char c) {
    for (const char* s = platform::folderSeparators; *s; ++s)
        if (*s == c) return true;
    return false;
}

// A folder as a comparable text: its full path without the separators at its end.
std::string folderKey(const std::string& folder) {
    std::string key = platform::fullPath(folder.empty() ? "." : folder);
    while (key.size() > 1 && isSeparator(key.back())) key.pop_back();
    for (char& c : key) c = lowerAscii(c);
    return key;
}

enum class Sum { Original, Modified, Other, Unreadable, Stopped };

// Reads the file once, 1 MB at a time, and tells which of the check data's files it is (with or
// without a copier header).
Sum sumOf(const std::string& path, const patch::CheckData& check, const std::atomic<bool>& stop) {
    constexpr uint32_t chunk = 1 << 20;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[chunk]);
    platform::File file;
    if (!buffer || !file.open(path.c_str(), platform::File::Mode::ReadShared)) return Sum::Unreadable;
    const int64_t size = file.size();
    if (size < 0) return Sum::Unreadable;
    const bool pastHeader = patch::needsCrcPastHeader(check, uint64_t(size));
    patch::FileSum sum;
    uint32_t crcPastHeader = 0;
    for (;;) {
        if (stop.load()) return Sum::Stopped;
        const int64_t got = file.read(buffer.get(), chunk);
        if (got < 0) return Sum::Unreadable;
        if (got == 0) break;
        sum.crc = patch::crc32(sum.crc, buffer.get(), size_t(got));
        const uint64_t skip = sum.size >= patch::copierHeaderSize ? 0 : patch::copierHeaderSize - sum.size;
        if (pastHeader && uint64_t(got) > skip)
            crcPastHeader = patch::crc32(crcPastHeader, buffer.get() + skip, size_t(uint64_t(got) - skip));
        sum.size += uint64_t(got);
    }
    using Kind = patch::Verdict::Kind;
    switch (patch::kindOfSums(check, sum, crcPastHeader)) {
    case Kind::Original:
    case Kind::OriginalAfterHeader:
    case Kind::OriginalWithoutHeader:
    case Kind::OriginalOtherHeader: return Sum::Original;
    case Kind::Patched:
    case Kind::PatchedAfterHeader:
    case Kind::PatchedWithoutHeader:
    case Kind::PatchedOtherHeader: return Sum::Modified;
    default: return Sum::Other;
    }
}

}  // namespace

std::vector<std::string> CandidatesIn(const std::string& folder,
                                      const std::vector<platform::FolderFile>& files,
                                      const patch::CheckData& check, const std::string& program) {
    const std::string programName = platform::fileNameOf(program);
    const std::string baseName = BaseName(program);
    std::vector<std::string> paths;
    for (const platform::FolderFile& file : files) {
        if (!patch::knownSize(check, file.size)) continue;
        // The program and every self copy it makes start with its file name.
        if (startsWith(file.name, programName) || sameName(file.name, baseName + ".txt") ||
            sameName(file.name, baseName + ".xm"))
            continue;
        paths.push_back(folder + file.name);
    }
    return paths;
}

SearchResult SearchForTarget(const SearchPlaces& places, const patch::CheckData& check,
                             const std::atomic<bool>& stop) {
    std::vector<std::string> candidates, seenFolders;
    for (const std::string& folder : places.folders) {
        const std::string key = folderKey(folder);
        bool seen = false;
        for (const std::string& other : seenFolders) seen = seen || other == key;
        if (seen) continue;
        seenFolders.push_back(key);
        std::vector<platform::FolderFile> files;
        if (!platform::listFiles(folder, files)) continue;
        for (std::string& path : CandidatesIn(folder, files, check, places.program))
            candidates.push_back(std::move(path));
    }
    if (candidates.size() > MostFilesRead) return {};
    SearchResult result;
    int originals = 0;
    for (const std::string& path : candidates) {
        switch (sumOf(path, check, stop)) {
        case Sum::Original:
            ++originals;
            result.kind = SearchResult::Kind::Found;
            result.path = path;
            break;
        case Sum::Modified:
            if (originals == 0 && result.kind == SearchResult::Kind::Nothing) {
                result.kind = SearchResult::Kind::AlreadyPatched;
                result.path = path;
            }
            break;
        case Sum::Stopped: return {SearchResult::Kind::Stopped, {}};
        case Sum::Other:
        case Sum::Unreadable: break;
        }
    }
    if (originals > 1) return {};
    return result;
}
