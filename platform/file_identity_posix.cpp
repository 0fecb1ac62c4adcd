/*
 * Takes a file's identity from stat, which follows symbolic links, so a link and its target
 * compare equal.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

namespace platform {

bool fileIdentity(const char* path, FileIdentity& identity) {
    struct stat st;
    if (stat(path, &st) != 0) return false;
    identity = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return true;
}

}  // namespace platform
