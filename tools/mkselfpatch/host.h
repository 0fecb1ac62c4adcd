// The one system service the tool needs beyond platform/: replacing a file in one step.
// host_posix.cpp and host_win32.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"

namespace mkselfpatch {

// Writes `bytes` to a new temporary file beside `path` and renames it onto `path`, so that `path`
// holds either what it held before or all of `bytes`, never a part. A failure is a write of
// `path` with the system's error code; the temporary file is gone then.
patch::Status writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace mkselfpatch
