// The truncation extension of IPS: a patch that makes its target shorter ends with the target's
// new size, three big-endian bytes, right after "EOF" and as the patch's last bytes. The target is
// cut to that size once every record has been written; a target no longer than that stays as it
// is. A patch program of an earlier release may follow the three bytes with its check data
// (patch/check_data.h), which other tools read as part of what they ignore after "EOF".
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace patch {

constexpr size_t truncationSize = 3;
constexpr uint32_t maxTruncation = 0xFFFFFF;

// Returns the size from the n bytes that follow "EOF" to the end of the patch: exactly three
// bytes, or three bytes followed by a valid check data block; nothing otherwise.
std::optional<uint32_t> truncationAfterEnd(const uint8_t* bytes, size_t n);

}  // namespace patch
