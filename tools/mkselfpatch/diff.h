// Finds the target bytes that a patch must write to turn ORIGINAL into MODIFIED.
#pragma once
#include <cstdint>
#include <vector>

namespace mkselfpatch {

// Target positions [start, end) that must be written.
struct Span {
    uint32_t start;
    uint32_t end;
};

struct Changes {
    std::vector<Span> spans;  // ascending, disjoint, not touching
    // When a change lies at or beyond the highest position a record can write: the first such
    // position (spans then stops short of it). Zero otherwise: position 0 is always writable.
    uint64_t unreachable = 0;
};

// Compares the two files; `modified` must be at least as long as `original`. Bytes past the end
// of `original` count as zero, since growing the target fills the gap before a record's offset
// with zeros; the last byte of a longer `modified` is always written so that the target reaches
// its full length.
Changes findChanges(const std::vector<uint8_t>& original, const std::vector<uint8_t>& modified);

}  // namespace mkselfpatch
