// The table that the window's two buttons fill as a BPS patch's actions are walked: one row per
// action with the target range it writes, in 8 bytes per action (where it starts; it ends where
// the next one starts). When the memory for more rows cannot be had, the table keeps the rows it
// has and counts the rest, and its last row says how many more actions there are.
#pragma once
#include <cstddef>
#include <cstdint>

#include "patch/bps_apply.h"
#include "patch/listing.h"
#include "patch/row_blocks.h"

namespace patch {

class ActionTable final : public BpsSink {
public:
    // Keeps the action as row number - 1; numbers come in order from 1. Always true: an action
    // without room is counted instead.
    bool action(uint64_t number, const BpsAction& action) override;

    // Rows: one per action kept, and one more where actions could not be kept.
    size_t size() const { return kept_ + (more_ > 0 ? 1 : 0); }
    // The texts of row `row` (< size()).
    ListingRow row(size_t row) const;
    // Actions counted but not kept.
    uint64_t more() const { return more_; }
    void clear();

private:
    RowBlocks<uint64_t> starts_;  // where each action kept starts
    size_t kept_ = 0;
    uint64_t more_ = 0;
    uint64_t firstMore_ = 0;  // where the first action not kept starts
    uint64_t end_ = 0;        // where the last action ends
};

}  // namespace patch
