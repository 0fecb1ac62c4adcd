#include "patch/file_error.h"

#include "platform/file.h"

namespace patch {

FileError systemError(FileAction action, const std::string& path) {
    // Read first, before another call can replace the system's last error code.
    int code = platform::lastError();
    return {action, path, platform::errorText(code), code};
}

const char notEnoughMemoryText[] = "There is not enough memory";

FileError noMemory(FileAction action, const std::string& path) { return {action, path, notEnoughMemoryText}; }

std::string errorMessage(const FileError& error) {
    const char* what = "";
    switch (error.action) {
        case FileAction::Open: what = "Cannot open "; break;
        case FileAction::Read: what = "Cannot read from "; break;
        case FileAction::Write: what = "Cannot write to "; break;
        case FileAction::Position: what = "Cannot set the position in "; break;
        case FileAction::Close: what = "Cannot close "; break;
        case FileAction::Delete: what = "Cannot delete "; break;
        case FileAction::Replace: what = "Cannot replace "; break;
    }
    return what + error.path + ": " + error.reason + ".";
}

}  // namespace patch
