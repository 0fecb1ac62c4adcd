// Numbers in messages.
#pragma once
#include <cstdint>
#include <string>

namespace mkselfpatch {

// A position in the tool's inputs: "0x" and then the offset as the program's record table writes
// it (patch::HexText: uppercase, no leading zeros).
std::string hex(uint64_t position);

}  // namespace mkselfpatch
