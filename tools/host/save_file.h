// Writes the files that the build machine's tools make for the Windows build.
#pragma once
#include <cstdint>
#include <vector>

namespace host {

// Creates or replaces the file at `path` with `bytes`. Returns false when it cannot be written
// whole.
bool saveFile(const char* path, const std::vector<uint8_t>& bytes);

}  // namespace host
