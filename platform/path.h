// File names, the program's own path and the current directory. A path's folder ends at its last
// folder separator; what separates folders is the system's: "\", "/" and a drive's ":" on Windows
// ("C:fix.exe" is fix.exe on drive C), only "/" on POSIX, where "\" and ":" may stand in a name.
// Paths are UTF-8 (platform/unicode.h), so the separators are single bytes that no other character
// contains.
#pragma once
#include <string>

namespace platform {

extern const char folderSeparators[];

// Returns the part after the last folder separator: "C:\games\patch.exe" gives "patch.exe".
std::string fileNameOf(const std::string& path);
// Returns the part up to and including the last folder separator; empty for a bare name.
std::string folderOf(const std::string& path);
// Returns the path without its file name's last extension (the last dot and what follows it):
// "dir/fix.final.exe" gives "dir/fix.final"; a dot in a folder is no extension.
std::string withoutExtension(const std::string& path);

// Returns the full path of the running program's file, as the system reports it, however long;
// empty if it cannot.
std::string programPath();

// Returns the process's current directory, as the system reports it; empty if it cannot.
std::string currentDirectory();
// Makes path the current directory; false when the system refuses.
bool setCurrentDirectory(const std::string& path);

// Returns the path as a full path, taken from the current folder when it is relative; unchanged if
// the system cannot tell.
std::string fullPath(const std::string& path);

// Returns the user's folder for temporary files, ending in a folder separator: GetTempPathW on
// Windows, $TMPDIR or else /tmp/ on POSIX.
std::string temporaryFolder();

}  // namespace platform
