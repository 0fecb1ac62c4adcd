// A straightforward model of what applying IPS records does to a target, written from the record
// semantics alone: each record in turn, byte by byte from its offset upward, growing the target
// with zero bytes where a record starts beyond its end. It repeats on purpose what patch/apply.h
// does, since it is what that code is checked against.
#pragma once
#include <cstdint>
#include <vector>

#include "support/ips_bytes.h"

namespace testing_ips {

struct ModelRecord {
    uint32_t offset;
    Bytes data;          // a data record's bytes (empty for RLE)
    uint16_t run = 0;    // RLE: run length
    uint8_t fill = 0;    // RLE: fill byte
    bool rle = false;
};

inline ModelRecord dataRecord(uint32_t offset, Bytes data) { return {offset, std::move(data), 0, 0, false}; }
inline ModelRecord rleRecord(uint32_t offset, uint16_t run, uint8_t fill) { return {offset, {}, run, fill, true}; }

inline Bytes applyModel(Bytes target, const std::vector<ModelRecord>& records) {
    for (const ModelRecord& r : records) {
        size_t length = r.rle ? r.run : r.data.size();
        for (size_t i = 0; i < length; ++i) {
            size_t at = r.offset + i;
            if (target.size() <= at) target.resize(at + 1, 0);
            target[at] = r.rle ? r.fill : r.data[i];
        }
    }
    return target;
}

// The records as bytes after "PATCH", without the end marker.
inline Bytes encode(const std::vector<ModelRecord>& records) {
    Bytes out;
    for (const ModelRecord& r : records) {
        if (r.rle)
            addRle(out, r.offset, r.run, r.fill);
        else
            addData(out, r.offset, r.data);
    }
    return out;
}

}  // namespace testing_ips
