// Numbers in upper-case hexadecimal, as the record table, the check data and messages write them.
// Portable.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Returns `value` in upper-case hexadecimal without prefix, in at least `digits` digits (leading
// zeros fill up to that): 4735 gives "127F", and with 8 digits "0000127F"; 0 gives "0".
std::string hexText(uint64_t value, int digits = 1);

}  // namespace platform
