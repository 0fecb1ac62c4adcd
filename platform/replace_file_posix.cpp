#include "platform/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace platform {

bool replaceFile(const char* replaced, const char* replacement) {
    struct stat st;
    if (stat(replaced, &st) != 0) return false;
    return std::rename(replacement, replaced) == 0;
}

}  // namespace platform
