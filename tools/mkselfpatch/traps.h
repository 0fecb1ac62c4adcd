// The two places where the IPS format cannot start a record, fixed up in a plan of segments
// (ascending and disjoint before and after).
#pragma once
#include <cstdint>
#include <vector>

#include "tools/mkselfpatch/plan.h"

namespace mkselfpatch {

// Keeps segments from starting above 0xFFFFFF: offsets have three bytes.
void placeTail(std::vector<Segment>& segments);

// Keeps segments from starting at 0x454F46, whose three offset bytes 45 4F 46 read as "EOF".
void avoidEndOffset(std::vector<Segment>& segments, const std::vector<uint8_t>& modified);

}  // namespace mkselfpatch
