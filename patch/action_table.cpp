#include "patch/action_table.h"

#include <new>
#include <string>

#include "platform/hex.h"

namespace patch {

bool ActionTable::action(uint64_t, const BpsAction& action) {
    end_ = action.to + action.length;
    if (more_ == 0 && (kept_ < blockCount_ * blockRows || grow())) {
        blocks_[kept_ / blockRows][kept_ % blockRows] = action.to;
        ++kept_;
        return true;
    }
    if (more_ == 0) firstMore_ = action.to;
    ++more_;
    return true;
}

// One more block, and room for its pointer.
bool ActionTable::grow() {
    if (blockCount_ == blockSlots_) {
        const size_t slots = blockSlots_ == 0 ? 16 : 2 * blockSlots_;
        std::unique_ptr<Block[]> wider(new (std::nothrow) Block[slots]);
        if (!wider) return false;
        for (size_t b = 0; b < blockCount_; ++b) wider[b] = std::move(blocks_[b]);
        blocks_ = std::move(wider);
        blockSlots_ = slots;
    }
    blocks_[blockCount_].reset(new (std::nothrow) uint64_t[blockRows]);
    if (!blocks_[blockCount_]) return false;
    ++blockCount_;
    return true;
}

ListingRow ActionTable::row(size_t row) const {
    if (row == kept_) {
        // The actions not kept, together.
        return {std::to_string(kept_ + 1) + "-" + std::to_string(kept_ + more_), platform::hexText(firstMore_),
                platform::hexText(end_ - 1), std::to_string(more_) + " more"};
    }
    const uint64_t start = startOf(row);
    const uint64_t end = row + 1 < kept_ ? startOf(row + 1) : more_ > 0 ? firstMore_ : end_;
    return {std::to_string(row + 1), platform::hexText(start), platform::hexText(end - 1), "Execute"};
}

void ActionTable::clear() {
    blocks_.reset();
    blockCount_ = blockSlots_ = kept_ = 0;
    more_ = firstMore_ = end_ = 0;
}

}  // namespace patch
