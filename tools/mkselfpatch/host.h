// The few system services the tool needs beyond platform/: whether two names are one file, and
// replacing a file in one step. host_posix.cpp and host_win32.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mkselfpatch {

// True when both names exist and are the same file (also through links or other spellings).
bool sameFile(const std::string& a, const std::string& b);

// Writes `bytes` to a new temporary file beside `path` and renames it onto `path`, so that `path`
// holds either what it held before or all of `bytes`, never a part. False with the system's
// error code (platform::errorText gives its text); the temporary file is gone then.
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, int& error);

}  // namespace mkselfpatch
