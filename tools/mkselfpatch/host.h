// The few system services the tool needs beyond platform/: whether two names are one file, and
// replacing a file in one step. host_posix.cpp and host_win32.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"

namespace mkselfpatch {

// True when both names exist and are the same file (also through links or other spellings).
bool sameFile(const std::string& a, const std::string& b);

// Writes `bytes` to a new temporary file beside `path` and renames it onto `path`, so that `path`
// holds either what it held before or all of `bytes`, never a part. A failure is a write of
// `path` with the system's error code; the temporary file is gone then.
patch::Status writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace mkselfpatch
