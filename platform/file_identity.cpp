/*
 * Compares two paths by file identity; a path that cannot be identified matches nothing, not even
 * itself.
 */
#include "platform/file_identity.h"

namespace platform {

bool sameFile(const char* a, const char* b) {
    FileIdentity first, second;
    return fileIdentity(a, first) && fileIdentity(b, second) && first == second;
}

}  // namespace platform
