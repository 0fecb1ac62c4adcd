// Reads the record stream where its bytes lie: each record is decoded in place from a window of
// the stream in memory (the whole stream when it is in memory, 256 KB of it at a time from a
// file), so that walking millions of small records costs a few pointer operations each and one
// file read per 256 KB.
//
//   patch::RecordReader reader(bytes.data() + firstRecord, bytes.size() - firstRecord);
//   patch::Status status = reader.forEach([&](const patch::Record& record, const uint8_t* data) {
//       use(record, data);  // a data record's bytes, valid during the call
//       return true;        // false stops the walk after this record
//   });
//   // status is ok once "EOF" has been read or the visitor stopped the walk; otherwise it says
//   // why the stream could not be read further
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "patch/file_error.h"
#include "patch/ips.h"
#include "platform/file.h"

namespace patch {

class RecordReader {
public:
    // Reads the stream in memory from its first record; the bytes must outlive the reader.
    RecordReader(const uint8_t* bytes, size_t size);
    // Reads the stream in an open file from position `first`; its errors name `path`. The reader
    // moves the file's position as it reads. Without memory for its window, the first walk fails
    // with notEnoughMemoryText.
    RecordReader(platform::File& file, std::string path, int64_t first);

    // Calls visit(record, data) for each record in turn, `data` pointing at a data record's bytes
    // (nullptr for an RLE record), until visit returns false or "EOF" has been read; the Status is
    // ok then. When the stream cannot be read further, the Status is the file error: a stream cut
    // short gives the reason "The file ends in the middle of the patch". A record is whole or not
    // read: the reader never stops inside one, and reads nothing after "EOF".
    template <class Visit>
    Status forEach(Visit&& visit);

    // Goes back to the first record. This costs nothing while the window still holds the stream
    // from its start (a stream in memory, or a file's stream up to 256 KB); the file is read again
    // otherwise.
    void rewind();
    // Returns how many bytes of the stream are passed so far: up to the end of the last record, or
    // of "EOF".
    uint64_t position() const { return base_ + static_cast<uint64_t>(at_ - begin_); }
    // Returns the file that errors name (empty for a stream in memory).
    const std::string& path() const { return path_; }

private:
    // Moves the bytes at hand, which end inside a record, to the front of the window and reads
    // on. Ok when more bytes may now be at hand; the file error when the stream ends there or the
    // file cannot be read.
    Status more();

    platform::File* file_ = nullptr;
    std::string path_;
    int64_t first_ = 0;
    std::unique_ptr<uint8_t[]> window_;
    const uint8_t* begin_;  // the window; stream position base_ is begin_[0]
    const uint8_t* at_;     // the next record
    const uint8_t* end_;    // end of the bytes at hand
    uint64_t base_ = 0;
    bool exhausted_;  // no bytes beyond end_
    bool seekPending_ = false;
};

namespace decoding {

// Big-endian fields. offsetAt reads three bytes, as only "EOF" may be left at the stream's end; the
// others read with one load that the compiler swaps.
inline uint32_t offsetAt(const uint8_t* p) { return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]; }
inline uint32_t twoBytesAt(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_bswap16(v);
}
inline Record runAt(const uint8_t* p, uint32_t offset) {
    return {offset, 0, static_cast<uint16_t>(twoBytesAt(p + 5)), p[7]};
}

}  // namespace decoding

// The position and the end of the bytes at hand stay in locals while records are decoded, and go
// back into the reader only when the walk stops or must read on. Each record is decoded once it
// is wholly at hand; the file is read on where it is not.
template <class Visit>
Status RecordReader::forEach(Visit&& visit) {
    using namespace decoding;
    const uint8_t* p = at_;
    const uint8_t* end = end_;
    for (;;) {
        const size_t rest = static_cast<size_t>(end - p);
        if (rest >= endSize && offsetAt(p) == endOffset) {
            at_ = p + endSize;
            return {};
        }
        if (rest >= dataHeadSize) {
            const uint32_t offset = offsetAt(p);
            const uint32_t size = twoBytesAt(p + 3);
            // One call for each kind, so that each is compiled knowing which kind it has.
            if (size == 0) {
                if (rest >= runRecordSize) {
                    const Record record = runAt(p, offset);
                    p += runRecordSize;
                    if (visit(record, static_cast<const uint8_t*>(nullptr))) continue;
                    at_ = p;
                    return {};
                }
            } else if (rest - dataHeadSize >= size) {
                const Record record{offset, static_cast<uint16_t>(size), 0, 0};
                const uint8_t* data = p + dataHeadSize;
                p = data + size;
                if (visit(record, data)) continue;
                at_ = p;
                return {};
            }
        }
        // The record here is not wholly at hand: read on (where the stream is cut, more() says so).
        at_ = p;
        Status status = more();
        if (!status.ok()) return status;
        p = at_;
        end = end_;
    }
}

}  // namespace patch
