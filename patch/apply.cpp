#include "patch/apply.h"

#include <cstring>

namespace patch {

namespace {

// Copies a record's bytes without a library call for the short ones, which most records are.
inline void copyBytes(uint8_t* to, const uint8_t* from, uint32_t n) {
    // n must be at least 1. Medium lengths use two fixed-size copies that may overlap: for n = 11,
    // bytes 0 to 7 and then 3 to 10.
    if (n > 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(to, from, 2);
        std::memcpy(to + n - 2, from + n - 2, 2);
    } else {
        to[0] = from[0];
    }
}

}  // namespace

Status checkRecords(RecordReader& reader, RecordSink* sink) {
    if (!sink) return reader.forEach([](const Record&, const uint8_t*) { return true; });
    uint32_t number = 0;
    bool kept = true;
    Status status = reader.forEach([&](const Record& record, const uint8_t*) {
        kept = sink->record(++number, record);
        return kept;
    });
    if (status.ok() && !kept) return failure({FileAction::Read, reader.path(), sink->stopReason()});
    return status;
}

Status applyRecords(RecordReader& reader, Target& target, RecordSink* sink) {
    Status status = checkRecords(reader, sink);
    if (!status.ok()) return status;
    reader.rewind();
    RecordPlacer placer(target);
    Status placed;
    status = reader.forEach([&](const Record& record, const uint8_t* data) {
        const uint32_t length = record.length();
        if (length == 0) return true;  // an empty run writes nothing
        uint8_t* space = placer.place(record.offset, length, placed);
        if (!space) return false;
        if (data)
            copyBytes(space, data, length);
        else
            std::memset(space, record.fill, length);
        return true;
    });
    placer.release();
    if (!placed.ok()) return placed;
    if (!status.ok()) {
        // The patch file changed since it was checked: what was written before stays.
        target.flush();
        return status;
    }
    return target.flush();
}

}  // namespace patch
