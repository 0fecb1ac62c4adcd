#include "tools/mkselfpatch/files.h"

#include <utility>

#include "platform/file.h"
#include "platform/whole_file.h"

namespace mkselfpatch {

patch::Status readWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    platform::WholeFile outcome = platform::readWholeFile(path.c_str(), bytes, maxInputSize);
    if (outcome == platform::WholeFile::Read) return {};
    const int code = outcome == platform::WholeFile::Failed ? platform::lastError() : 0;
    std::string reason = outcome == platform::WholeFile::TooLarge
                             ? "it is larger than " + std::to_string(maxInputSize >> 20) + " MB"
                             : platform::readFailureText(outcome);
    return patch::failure({patch::FileAction::Read, path, std::move(reason), code});
}

}  // namespace mkselfpatch
