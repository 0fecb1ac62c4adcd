#include "platform/replace_file.h"

#include <windows.h>

#include "platform/path.h"
#include "platform/unicode.h"

namespace platform {

// With full paths: Wine refuses a relative name ("The directory name is invalid").
bool replaceFile(const char* replaced, const char* replacement, const char* backup) {
    const Utf16 target = toUtf16(fullPath(replaced));
    const Utf16 result = toUtf16(fullPath(replacement));
    const Utf16 kept = backup != nullptr ? toUtf16(fullPath(backup)) : Utf16();
    // Windows gives the result the replaced file's attributes; Wine does not: they are set again.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (ReplaceFileW(target.c_str(), result.c_str(), backup != nullptr ? kept.c_str() : nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(target.c_str(), attributes);
        return true;
    }
    // The system may have moved the replaced file away and then failed to rename the replacement:
    // the replacement then goes to the free name, so that the file is there, whole.
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT && GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES &&
        MoveFileW(result.c_str(), target.c_str()))
        return true;
    SetLastError(error);
    return false;
}

}  // namespace platform
