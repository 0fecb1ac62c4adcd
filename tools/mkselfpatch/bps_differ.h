// Making a small BPS patch from two files: a delta differ that finds data kept in place, moved,
// or repeated (from the source and from the target written so far) and weighs each action by
// the bytes it costs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mkselfpatch {

struct BpsPatch {
    std::vector<uint8_t> bytes;  // from "BPS1" to the patch's own CRC-32
    size_t actions = 0;
};

// Positions are 32-bit: both files must be below 4 GB.
BpsPatch makeBpsPatch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target);

}  // namespace mkselfpatch
