#include "platform/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool replaceFile(const char* replaced, const char* replacement, const char* backup) {
    struct stat st;
    if (stat(replaced, &st) != 0) return false;
    if (chmod(replacement, st.st_mode & 07777) != 0) return false;
    if (backup != nullptr) {
        // A second name for the replaced file, so that it stays whole whatever happens next.
        if (unlink(backup) != 0 && errno != ENOENT) return false;
        if (link(replaced, backup) != 0) return false;
    }
    if (std::rename(replacement, replaced) == 0) return true;
    const int error = errno;
    if (backup != nullptr) unlink(backup);
    errno = error;
    return false;
}

}  // namespace platform
