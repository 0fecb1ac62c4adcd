#include "patch/action_table.h"

#include <string>

#include "platform/hex.h"

namespace patch {

bool ActionTable::action(uint64_t, const BpsAction& action) {
    end_ = action.to + action.length;
    if (more_ == 0 && starts_.makeRoomFor(kept_)) {
        starts_[kept_] = action.to;
        ++kept_;
        return true;
    }
    if (more_ == 0) firstMore_ = action.to;
    ++more_;
    return true;
}

ListingRow ActionTable::row(size_t row) const {
    if (row == kept_) {
        // The actions not kept, together.
        return {std::to_string(kept_ + 1) + "-" + std::to_string(kept_ + more_), platform::hexText(firstMore_),
                platform::hexText(end_ - 1), std::to_string(more_) + " more"};
    }
    const uint64_t start = starts_[row];
    const uint64_t end = row + 1 < kept_ ? starts_[row + 1] : more_ > 0 ? firstMore_ : end_;
    return {std::to_string(row + 1), platform::hexText(start), platform::hexText(end - 1), "Execute"};
}

void ActionTable::clear() {
    starts_.clear();
    kept_ = 0;
    more_ = firstMore_ = end_ = 0;
}

}  // namespace patch
