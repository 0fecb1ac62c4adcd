// Numbers in messages.
#pragma once
#include <cstdint>
#include <string>

namespace mkselfpatch {

// "0x" and uppercase hexadecimal digits without leading zeros, as offsets are written.
std::string hex(uint64_t value);

}  // namespace mkselfpatch
