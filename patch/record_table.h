// The record table that the window's two buttons fill as the records are walked: what each row of
// the listing needs, in 8 bytes per record (offset, length, kind), with the row's texts made when
// they are asked for. Tens of millions of records fit; when the memory for one more cannot be
// had, the table lets go of all it holds (so that the failure can be reported) and refuses it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "patch/apply.h"
#include "patch/ips.h"
#include "patch/listing.h"
#include "patch/row_blocks.h"

namespace patch {

class RecordTable final : public RecordSink {
public:
    // Keeps the record as row number - 1; numbers come in order from 1. False, with the table
    // left empty, when there is no memory for it.
    bool record(uint32_t number, const Record& record) override;
    // Returns notEnoughMemoryText: the table stops only for want of memory.
    std::string stopReason() const override;

    size_t size() const { return size_; }
    // Returns the record of row `row` (< size()), without a run's fill byte.
    Record recordAt(size_t row) const;
    // Returns the texts of row `row` (< size()).
    ListingRow row(size_t row) const;
    // Returns whether a record writes anything before target position `position`.
    bool writesBefore(uint32_t position) const;
    // Releases every row.
    void clear();

private:
    struct Entry {
        uint32_t offset;
        uint16_t length;  // size, or run length for a run
        bool run;
    };
    static_assert(sizeof(Entry) == 8, "a row takes 8 bytes");

    RowBlocks<Entry> entries_;
    size_t size_ = 0;
};

}  // namespace patch
