// Writes planned segments as an IPS patch: "PATCH", the records, "EOF".
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/mkselfpatch/plan.h"

namespace mkselfpatch {

struct Patch {
    std::vector<uint8_t> bytes;
    size_t records = 0;
};

// Cuts each segment into records of at most 65535 bytes, in ascending offset order. The cuts run
// back from the segment's end, so the last record of a segment that reaches past 0xFFFFFF starts
// in range; a cut that would start a record at 0x454F46 moves one byte up. Data records take
// their bytes from `modified`.
Patch emitPatch(const std::vector<uint8_t>& modified, const std::vector<Segment>& segments);

}  // namespace mkselfpatch
