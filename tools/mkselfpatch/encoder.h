// The whole encoding step: from the two files' bytes to a small IPS patch, or the reason why no
// patch can express the change.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/mkselfpatch/emit.h"

namespace mkselfpatch {

struct Encoded {
    enum class Status {
        Ok,
        Shorter,      // MODIFIED is shorter than ORIGINAL and too long for the truncation size
        Unreachable,  // a change lies beyond 0x100FFFD, the highest position a record can write
    };
    Status status = Status::Ok;
    Patch patch;               // Ok only
    uint64_t unreachable = 0;  // Unreachable only: the first such position
};

// A MODIFIED shorter than ORIGINAL gives a patch ending in the truncation size (patch/truncation.h)
// after "EOF"; its records turn ORIGINAL's first bytes into MODIFIED.
Encoded encodePatch(const std::vector<uint8_t>& original, const std::vector<uint8_t>& modified);

}  // namespace mkselfpatch
