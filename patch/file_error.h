// File errors as the engine reports them: what failed, on which file, and why; and Status, the
// outcome of every step in patch/ and the tools that can fail. The click handlers and the tools
// show errorMessage(); nothing here knows how.
#pragma once
#include <string>
#include <utility>

namespace patch {

enum class FileAction { Open, Read, Write, Position, Close, Delete };

struct FileError {
    FileAction action = FileAction::Open;
    std::string path;    // the file's full path, as the engine was given it
    std::string reason;  // the system's text, or what was missing in the file
    // The system's error code (platform::lastError()); 0 when the file itself was at fault.
    int code = 0;
};

// Returns the error that the last failed platform call left, with the system's text for it.
FileError systemError(FileAction action, const std::string& path);

// Gives the reason when the memory that a step needs for a file could not be had.
extern const char notEnoughMemoryText[];  // "There is not enough memory"
FileError noMemory(FileAction action, const std::string& path);

// Words the error for the user: "Cannot write to C:\Games\data.bin: There is not enough space on
// the disk."
std::string errorMessage(const FileError& error);

// Whether a step worked, and if not, why. Functions that can fail return a Status and put their
// results into out-parameters, which hold them only when the Status is ok().
struct Status {
    enum class Kind {
        Ok,
        WrongHeader,  // the marker is not followed by "PATCH"
        FileError,    // `error` says which file operation failed, on which file, and why
        Invalid,      // the data cannot be used as it is: `error.reason` says why
    };
    Kind kind = Kind::Ok;
    FileError error;  // for Kind::FileError, and the reason for Kind::Invalid
    bool ok() const { return kind == Kind::Ok; }
};

inline Status failure(FileError error) { return {Status::Kind::FileError, std::move(error)}; }
inline Status invalid(std::string reason) { return {Status::Kind::Invalid, {FileAction::Read, {}, std::move(reason)}}; }

}  // namespace patch
