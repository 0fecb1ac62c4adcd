// Makes a small BPS patch from two files: a delta differ that finds data kept in place, moved or
// repeated (in the source and in the target written so far) and weighs each action by the bytes
// it costs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mkselfpatch {

// Holds a whole patch.
struct BpsPatch {
    std::vector<uint8_t> bytes;  // from "BPS1" to the patch's own CRC-32
    size_t actions = 0;
};

// Returns the patch that turns `source` into `target`. Positions are 32-bit: both files must be
// below 4 GB.
BpsPatch makeBpsPatch(const std::vector<uint8_t>& source, const std::vector<uint8_t>& target);

}  // namespace mkselfpatch
