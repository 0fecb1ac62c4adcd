// The two places where the IPS format cannot start a record, fixed up in a plan of segments
// (ascending and disjoint before and after).
#pragma once
#include <cstdint>
#include <vector>

#include "tools/mkselfpatch/plan.h"

namespace mkselfpatch {

// Offsets have three bytes: nothing may start above 0xFFFFFF.
void placeTail(std::vector<Segment>& segments);

// Three offset bytes 45 4F 46 read as "EOF": nothing may start at 0x454F46.
void avoidEndOffset(std::vector<Segment>& segments, const std::vector<uint8_t>& modified);

}  // namespace mkselfpatch
