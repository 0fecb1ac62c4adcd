#include "tools/mkselfpatch/files.h"

#include "platform/file.h"

namespace mkselfpatch {

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason) {
    platform::File file;
    if (!file.open(path.c_str(), platform::File::Mode::ReadShared)) {
        reason = platform::errorText(platform::lastError());
        return false;
    }
    int64_t size = file.size();
    if (size < 0) {
        reason = platform::errorText(platform::lastError());
        return false;
    }
    if (size > maxInputSize) {
        reason = "it is larger than " + std::to_string(maxInputSize >> 20) + " MB";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    int64_t got = size == 0 ? 0 : file.read(bytes.data(), static_cast<uint32_t>(size));
    if (got < 0) {
        reason = platform::errorText(platform::lastError());
        return false;
    }
    if (got != size) {
        reason = "it changed size while being read";
        return false;
    }
    return true;
}

}  // namespace mkselfpatch
