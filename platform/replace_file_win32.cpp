#include "platform/replace_file.h"

#include <windows.h>

#include "platform/unicode.h"

namespace platform {

bool replaceFile(const char* replaced, const char* replacement) {
    return ReplaceFileW(toUtf16(replaced).c_str(), toUtf16(replacement).c_str(), nullptr,
                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
}

}  // namespace platform
