// File errors as the engine reports them: what failed, on which file, and why; and the outcome of
// an engine step. The click handlers and ipsapply show errorMessage(); nothing here knows how.
#pragma once
#include <string>
#include <utility>

namespace patch {

enum class FileAction { Open, Read, Write, Position, Close, Delete, Replace };

struct FileError {
    FileAction action = FileAction::Open;
    std::string path;    // the file's full path, as the engine was given it
    std::string reason;  // the system's text, or what was missing in the file
    int code = 0;        // the system's error code (platform::lastError()); 0 when the file was at fault
};

// The error that the last failed platform call left, with the system's text for it.
FileError systemError(FileAction action, const std::string& path);

// The reason when the memory that a step needs for a file could not be had.
extern const char notEnoughMemoryText[];  // "There is not enough memory"
FileError noMemory(FileAction action, const std::string& path);

// "Cannot write to C:\Games\data.bin: There is not enough space on the disk."
std::string errorMessage(const FileError& error);

// Whether a step worked, and if not, whether the patch header was wrong or which file operation
// failed.
struct Status {
    enum class Kind { Ok, WrongHeader, FileError };
    Kind kind = Kind::Ok;
    FileError error;  // for Kind::FileError
    bool ok() const { return kind == Kind::Ok; }
};

inline Status failure(FileError error) { return {Status::Kind::FileError, std::move(error)}; }

}  // namespace patch
