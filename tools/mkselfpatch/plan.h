// Chooses the records: which target bytes to write, and whether as data or as a run of one byte.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/mkselfpatch/diff.h"

namespace mkselfpatch {

// Target positions [start, end) written either as MODIFIED's bytes or, for a run, as `fill`
// repeated. Not yet cut to the record size limit.
struct Segment {
    uint32_t start;
    uint32_t end;
    bool run;
    uint8_t fill;
};

// Returns the segments of the smallest patch that writes every changed span: nearby changes merge
// when the unchanged bytes between them cost less than a new record head, and runs of one byte
// become RLE records where that is shorter. The result is ascending and disjoint, every segment
// starts at or below 0xFFFFFF and none at 0x454F46, so that each can be cut into valid records.
// `changes` must come from findChanges(original, modified) and hold no unreachable change.
std::vector<Segment> planSegments(const std::vector<uint8_t>& original,
                                  const std::vector<uint8_t>& modified,
                                  const std::vector<Span>& changes);

}  // namespace mkselfpatch
