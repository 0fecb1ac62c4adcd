#include "patch/target.h"

#include <algorithm>
#include <cstdint>

namespace patch {

MemoryTarget::MemoryTarget(std::vector<uint8_t>& bytes) : bytes_(bytes) { hold(); }

// Makes the whole target the window. Records reach no further than 0x100FFFE, so a longer target
// is held as far as any record reaches.
void MemoryTarget::hold() {
    window_ = bytes_.data();
    filledEnd_ = windowEnd_ = static_cast<uint32_t>(std::min<size_t>(bytes_.size(), UINT32_MAX));
}

Status MemoryTarget::makeRoom(uint32_t offset, uint32_t length) {
    bytes_.resize(size_t{offset} + length);  // only ever grows: the record ends beyond the end
    hold();
    return {};
}

}  // namespace patch
