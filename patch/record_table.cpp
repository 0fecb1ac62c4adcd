#include "patch/record_table.h"

namespace patch {

bool RecordTable::record(uint32_t, const Record& record) {
    if (!entries_.makeRoomFor(size_)) {
        clear();
        return false;
    }
    entries_[size_] = {record.offset, static_cast<uint16_t>(record.length()), record.isRle()};
    ++size_;
    return true;
}

std::string RecordTable::stopReason() const { return notEnoughMemoryText; }

Record RecordTable::recordAt(size_t row) const {
    const Entry& e = entries_[row];
    return e.run ? Record{e.offset, 0, e.length, 0} : Record{e.offset, e.length, 0, 0};
}

ListingRow RecordTable::row(size_t row) const { return listingRow(static_cast<uint32_t>(row + 1), recordAt(row)); }

bool RecordTable::writesBefore(uint32_t position) const {
    for (size_t row = 0; row < size_; ++row) {
        const Entry& e = entries_[row];
        if (e.length != 0 && e.offset < position) return true;
    }
    return false;
}

void RecordTable::clear() {
    entries_.clear();
    size_ = 0;
}

}  // namespace patch
