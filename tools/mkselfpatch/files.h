// Reads the tool's inputs whole.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"

namespace mkselfpatch {

// The largest input read: IPS patches reach only the first 16 MB of a target, and the tool keeps
// both files and a patched copy in memory, also in the 32-bit Windows build.
constexpr int64_t maxInputSize = int64_t{256} << 20;

// Reads the whole existing file at `path`. A failure carries the system's error code when the
// system refused (0 for a file too large, say).
patch::Status readWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace mkselfpatch
