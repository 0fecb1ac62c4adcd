// What the IPS record format can express, as the encoder has to respect it.
#pragma once
#include <cstdint>

#include "patch/ips.h"

namespace mkselfpatch {

constexpr uint32_t maxOffset = 0xFFFFFF;  // three offset bytes
constexpr uint32_t maxLength = 0xFFFF;    // two size (or run length) bytes
// One past the highest target position a record can write: 0xFFFFFF + 0xFFFF - 1 = 0x100FFFD.
constexpr uint32_t limitEnd = maxOffset + maxLength;
// A record starting here would read as the end marker "EOF".
constexpr uint32_t endOffset = patch::endOffset;

}  // namespace mkselfpatch
