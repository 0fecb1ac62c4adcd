#include "platform/read_only.h"

#include <sys/stat.h>

namespace platform {

bool isReadOnly(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && !S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR);
}

bool makeWritable(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && chmod(path, (st.st_mode & 07777) | S_IWUSR) == 0;
}

}  // namespace platform
