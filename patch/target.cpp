#include "patch/target.h"

#include <algorithm>
#include <cstdint>

namespace patch {

MemoryTarget::MemoryTarget(std::vector<uint8_t>& bytes) : bytes_(bytes) { hold(); }

// The whole target is the stretch. Records reach no further than 0x100FFFE, so a longer target is
// held as far as any record reaches.
void MemoryTarget::hold() {
    held_ = bytes_.data();
    ready_ = limit_ = static_cast<uint32_t>(std::min<size_t>(bytes_.size(), UINT32_MAX));
}

bool MemoryTarget::makeRoom(uint32_t offset, uint32_t length) {
    bytes_.resize(size_t{offset} + length);  // only ever grows: the record ends beyond the end
    hold();
    return true;
}

}  // namespace patch
