#include "platform/replace_file.h"

#include <windows.h>

#include "platform/path.h"
#include "platform/unicode.h"

namespace platform {

// With full paths: Wine refuses a relative name ("The directory name is invalid").
bool replaceFile(const char* replaced, const char* replacement) {
    return ReplaceFileW(toUtf16(fullPath(replaced)).c_str(), toUtf16(fullPath(replacement)).c_str(), nullptr,
                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
}

}  // namespace platform
