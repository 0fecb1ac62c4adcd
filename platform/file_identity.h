// Which file a path names, as the file system tells it: the volume and the file's number on that
// volume. Two paths with the same identity name one file, however they are spelt: another case or
// folder route, a short 8.3 name, a hard link.
#pragma once
#include <cstdint>

namespace platform {

struct FileIdentity {
    uint64_t volume = 0;  // volume serial number (Windows), device (POSIX)
    uint64_t file = 0;    // file index (Windows), inode (POSIX)
    bool operator==(const FileIdentity& other) const { return volume == other.volume && file == other.file; }
};

// Gives the identity of the file `path` names. Returns false when the system cannot say (the path
// names nothing, or no access to its folder).
bool fileIdentity(const char* path, FileIdentity& identity);

// Returns true when both paths name one existing file.
bool sameFile(const char* a, const char* b);

}  // namespace platform
