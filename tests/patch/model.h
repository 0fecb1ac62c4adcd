// A straightforward model of reading an IPS record stream and of what applying its records does to
// a target, written from the format and the record semantics alone: each record in turn, byte by
// byte from its offset upward, growing the target with zero bytes where a record starts beyond its
// end. It repeats on purpose what patch/record_reader.h and patch/apply.h do, since it is what
// that code is checked against.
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

// A record stream read byte by byte as the format defines it: the whole records before "EOF" or
// before the bytes end, whether "EOF" was read, and where the bytes after the whole records (and
// "EOF") begin.
struct ModelStream {
    std::vector<ModelRecord> records;
    bool complete = false;
    size_t end = 0;
};

inline ModelStream decodeModel(const uint8_t* bytes, size_t size) {
    ModelStream stream;
    size_t at = 0;
    auto field = [&](size_t width, uint32_t& value) {
        if (size - at < width) return false;
        value = 0;
        for (size_t i = 0; i < width; ++i) value = value << 8 | bytes[at + i];
        at += width;
        return true;
    };
    for (;;) {
        stream.end = at;
        uint32_t offset, length, run, fill;
        if (!field(3, offset)) return stream;
        if (offset == 0x454F46) {
            stream.complete = true;
            stream.end = at;
            return stream;
        }
        if (!field(2, length)) return stream;
        if (length == 0) {
            if (!field(2, run) || !field(1, fill)) return stream;
            stream.records.push_back(rleRecord(offset, static_cast<uint16_t>(run), static_cast<uint8_t>(fill)));
        } else {
            if (size - at < length) return stream;
            stream.records.push_back(dataRecord(offset, Bytes(bytes + at, bytes + at + length)));
            at += length;
        }
    }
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
