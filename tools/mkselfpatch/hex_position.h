// Positions in the tool's inputs as messages write them.
#pragma once
#include <cstdint>
#include <string>

namespace mkselfpatch {

// Returns a position in the tool's inputs as "0x" and then the offset as the program's record
// table writes it (platform::hexText: upper case, no leading zeros).
std::string hex(uint64_t position);

}  // namespace mkselfpatch
