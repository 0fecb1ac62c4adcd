/*
 * Swaps the extension of a path; the new one brings its own dot.
 */
#include "tools/mkselfpatch/paths.h"

#include "platform/path.h"

namespace mkselfpatch {

std::string withExtension(const std::string& path, const char* extension) {
    return platform::withoutExtension(path) + extension;
}

}  // namespace mkselfpatch
