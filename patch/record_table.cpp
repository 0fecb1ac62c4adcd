#include "patch/record_table.h"

#include <new>

namespace patch {

bool RecordTable::record(uint32_t, const Record& record) {
    if (size_ == blockCount_ * blockRows && !grow()) {
        clear();
        return false;
    }
    blocks_[size_ / blockRows][size_ % blockRows] = {record.offset, static_cast<uint16_t>(record.length()),
                                                     record.isRle()};
    ++size_;
    return true;
}

std::string RecordTable::stopReason() const { return notEnoughMemoryText; }

// Adds one more block, and room for its pointer.
bool RecordTable::grow() {
    if (blockCount_ == blockSlots_) {
        const size_t slots = blockSlots_ == 0 ? 16 : 2 * blockSlots_;
        std::unique_ptr<Block[]> wider(new (std::nothrow) Block[slots]);
        if (!wider) return false;
        for (size_t b = 0; b < blockCount_; ++b) wider[b] = std::move(blocks_[b]);
        blocks_ = std::move(wider);
        blockSlots_ = slots;
    }
    blocks_[blockCount_].reset(new (std::nothrow) Entry[blockRows]);
    if (!blocks_[blockCount_]) return false;
    ++blockCount_;
    return true;
}

Record RecordTable::recordAt(size_t row) const {
    const Entry& e = blocks_[row / blockRows][row % blockRows];
    return e.run ? Record{e.offset, 0, e.length, 0} : Record{e.offset, e.length, 0, 0};
}

ListingRow RecordTable::row(size_t row) const { return listingRow(static_cast<uint32_t>(row + 1), recordAt(row)); }

void RecordTable::clear() {
    blocks_.reset();
    blockCount_ = blockSlots_ = size_ = 0;
}

}  // namespace patch
