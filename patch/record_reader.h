// Reading the record stream where its bytes lie: each record is decoded in place from a window of
// the stream in memory (the whole stream when it is in memory, 256 KB of it at a time from a
// file), so that walking millions of small records costs a few pointer operations each and one
// file read per 256 KB.
//
//   patch::RecordReader reader(bytes.data() + firstRecord, bytes.size() - firstRecord);
//   patch::Next next = reader.forEach([&](const patch::Record& record, const uint8_t* data) {
//       use(record, data);  // a data record's bytes, valid during the call
//       return true;        // false stops the walk after this record
//   });
//   // next is End for a complete stream; Truncated or Failed otherwise, and reader.error says why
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
    // The stream in memory from its first record; the bytes must outlive the reader.
    RecordReader(const uint8_t* bytes, size_t size);
    // The stream in an open file from position `first`; its errors name `path`. The reader moves
    // the file's position as it reads. Without memory for its window, the first walk fails with
    // notEnoughMemoryText.
    RecordReader(platform::File& file, std::string path, int64_t first);

    // Calls visit(record, data) for each record in turn, `data` pointing at a data record's bytes
    // (nullptr for an RLE record), until visit returns false (the result is then Record), "EOF"
    // has been read (End) or the stream cannot be read further (Truncated or Failed, and `error`
    // says why). A record is whole or not read: the reader never stops inside one, and reads
    // nothing after "EOF".
    template <class Visit>
    Next forEach(Visit&& visit);

    // Back to the first record. Free while the window still holds the stream from its start (a
    // stream in memory, or a file's stream up to 256 KB), and the file is then not read again;
    // otherwise it is read again from `first`. Either way the file's position may have been moved
    // in between.
    void rewind();
    // Bytes of the stream passed so far: up to the end of the last record, or of "EOF".
    uint64_t position() const { return base_ + static_cast<uint64_t>(at_ - begin_); }
    // The file that errors name (empty for a stream in memory).
    const std::string& path() const { return path_; }

    FileError error;  // why the stream could not be read further

private:
    // The bytes at hand end inside a record: moves them to the front of the window and reads on.
    // Record when more bytes may now be at hand, Truncated when the stream ends there, Failed
    // when the file cannot be read.
    Next more();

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
// The offset from the record's first four bytes, all of which must be at hand.
inline uint32_t offsetOfWhole(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_bswap32(v) >> 8;
}
inline Record runAt(const uint8_t* p, uint32_t offset) {
    return {offset, 0, static_cast<uint16_t>(twoBytesAt(p + 5)), p[7]};
}

}  // namespace decoding

// The position stays in a local while records are decoded, and goes back into the reader only
// when the walk stops or must read on. Records that start at least one longest record before the
// end of the bytes at hand are whole, so they are decoded without checking for that end; a file is
// read on when the rest is shorter, and only the stream's last bytes are decoded with the checks.
template <class Visit>
Next RecordReader::forEach(Visit&& visit) {
    using namespace decoding;
    for (;;) {
        const uint8_t* p = at_;
        const size_t left = static_cast<size_t>(end_ - p);
        const uint8_t* const safe = left > longestRecord ? end_ - longestRecord : p;
        bool goOn = true;
        while (goOn && p < safe) {
            const uint32_t offset = offsetOfWhole(p);
            if (offset == endOffset) {
                at_ = p + endSize;
                return Next::End;
            }
            const uint32_t size = twoBytesAt(p + 3);
            // One call for each kind, so that each is compiled knowing which kind it has.
            if (size == 0) {
                const Record record = runAt(p, offset);
                p += runRecordSize;
                goOn = visit(record, static_cast<const uint8_t*>(nullptr));
            } else {
                const Record record{offset, static_cast<uint16_t>(size), 0, 0};
                const uint8_t* data = p + dataHeadSize;
                p = data + size;
                goOn = visit(record, data);
            }
        }
        at_ = p;
        if (!goOn) return Next::Record;
        if (!exhausted_) {
            const Next next = more();
            if (next != Next::Record) return next;
            continue;
        }
        // Fewer than a longest record left, and nothing beyond: the record here, with the checks
        // (where it is cut, more() says so).
        const size_t rest = static_cast<size_t>(end_ - p);
        if (rest >= endSize && offsetAt(p) == endOffset) {
            at_ = p + endSize;
            return Next::End;
        }
        if (rest < dataHeadSize) return more();
        const uint32_t offset = offsetAt(p);
        const uint32_t size = twoBytesAt(p + 3);
        if (size == 0) {
            if (rest < runRecordSize) return more();
            at_ = p + runRecordSize;
            if (!visit(runAt(p, offset), static_cast<const uint8_t*>(nullptr))) return Next::Record;
        } else {
            if (rest - dataHeadSize < size) return more();
            at_ = p + dataHeadSize + size;
            if (!visit(Record{offset, static_cast<uint16_t>(size), 0, 0}, p + dataHeadSize)) return Next::Record;
        }
    }
}

}  // namespace patch
