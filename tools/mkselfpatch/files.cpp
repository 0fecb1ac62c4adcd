/*
 * Loads a whole file through the platform layer and turns a failure into a reason text and an
 * error code.
 */
#include "tools/mkselfpatch/files.h"

#include "platform/file.h"
#include "platform/whole_file.h"

namespace mkselfpatch {

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason, int& error) {
    platform::WholeFile outcome = platform::readWholeFile(path.c_str(), bytes, maxInputSize);
    if (outcome == platform::WholeFile::Read) return true;
    // Fetched before the reason text is built, since allocating strings could change the system's
    // last error.
    error = outcome == platform::WholeFile::Failed ? platform::lastError() : 0;
    reason = outcome == platform::WholeFile::TooLarge
                 ? "it is larger than " + std::to_string(maxInputSize >> 20) + " MB"
                 : platform::readFailureText(outcome);
    return false;
}

}  // namespace mkselfpatch
