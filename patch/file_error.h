// File errors as the engine reports them: what failed, on which file, and why. The click handlers
// and ipsapply show errorMessage(); nothing here knows how.
#pragma once
#include <string>

namespace patch {

enum class FileAction { Open, Read, Write, Position, Close, Delete };

struct FileError {
    FileAction action = FileAction::Open;
    std::string path;    // the file's full path, as the engine was given it
    std::string reason;  // the system's text, or what was missing in the file
};

// The error that the last failed platform call left, with the system's text for it.
FileError systemError(FileAction action, const std::string& path);

// "Cannot write to C:\Games\data.bin: There is not enough space on the disk."
std::string errorMessage(const FileError& error);

}  // namespace patch
