// CRC-32 as zlib and PNG compute it (reflected polynomial 0xEDB88320, initial and final value
// inverted), for the check data that mkselfpatch writes and the patch program compares, and for BPS patches.
#pragma once
#include <cstddef>
#include <cstdint>

namespace patch {

// Continues a CRC over n more bytes; start with 0. crc32(crc32(0, a), b) is the CRC of a then b.
uint32_t crc32(uint32_t crc, const uint8_t* bytes, size_t n);

}  // namespace patch
