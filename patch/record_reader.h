// Reading the record stream where its bytes lie: each record is decoded in place from a window of
// the stream in memory (the whole stream when it is in memory, up to 1 MB of it at a time from a
// file), so that walking millions of small records costs a few pointer operations each and one
// file read per megabyte.
//
//   patch::RecordReader reader(bytes.data() + firstRecord, bytes.size() - firstRecord);
//   patch::Record record;
//   patch::Next next;
//   while ((next = reader.next(record)) == patch::Next::Record)
//       use(record, reader.data());  // a data record's bytes, valid until the next call
//   // next is End for a complete stream; Truncated or Failed otherwise, and reader.error says why
#pragma once
#include <cstddef>
#include <cstdint>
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
    // the file's position as it reads.
    RecordReader(platform::File& file, std::string path, int64_t first);

    // Calls visit(record, data) for each record in turn, `data` pointing at a data record's bytes
    // (valid during the call), until visit returns false (the result is then Record), "EOF" has
    // been read (End) or the stream cannot be read further (Truncated or Failed, and `error` says
    // why). A record is whole or not read: the reader never stops inside one, and reads nothing
    // after "EOF".
    template <class Visit>
    Next forEach(Visit&& visit);

    // The next record, with a data record's bytes at data() until the next call.
    Next next(Record& record);
    const uint8_t* data() const { return data_; }

    // Back to the first record. Free while the window still holds the stream from its start (a
    // stream in memory, or a file's stream up to 1 MB); the file is read again otherwise.
    void rewind();
    // Bytes of the stream passed so far: up to the end of the last record, or of "EOF".
    uint64_t position() const { return base_ + static_cast<uint64_t>(at_ - begin_); }

    FileError error;  // why the stream could not be read further

private:
    static constexpr size_t longestRecord = 5 + maxLength;
    enum class Decoded { Record, End, Short };
    // Decodes what lies at p if the bytes up to `end` hold it whole, moving p past it.
    static Decoded decode(const uint8_t*& p, const uint8_t* end, Record& record, const uint8_t*& data);
    // The bytes at hand end inside a record: reads on, giving Record when there may be more bytes
    // at hand, Truncated when the stream ends there, Failed when the file cannot be read.
    Next more();

    platform::File* file_ = nullptr;
    std::string path_;
    int64_t first_ = 0;
    std::unique_ptr<uint8_t[]> window_;
    const uint8_t* begin_;  // the window; stream position base_ is begin_[0]
    const uint8_t* at_;     // the next record
    const uint8_t* end_;    // end of the bytes at hand
    const uint8_t* data_ = nullptr;
    uint64_t base_ = 0;
    bool exhausted_;        // no bytes beyond end_
    bool seekPending_ = false;
};

inline RecordReader::Decoded RecordReader::decode(const uint8_t*& p, const uint8_t* end, Record& record,
                                                  const uint8_t*& data) {
    const size_t left = static_cast<size_t>(end - p);
    if (left < 3) return Decoded::Short;
    const uint32_t offset = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    if (offset == endOffset) {
        p += 3;
        return Decoded::End;
    }
    if (left < 5) return Decoded::Short;
    const uint32_t size = uint32_t{p[3]} << 8 | p[4];
    record.offset = offset;
    record.size = static_cast<uint16_t>(size);
    if (size == 0) {
        if (left < 8) return Decoded::Short;
        record.runLength = static_cast<uint16_t>(p[5] << 8 | p[6]);
        record.fill = p[7];
        p += 8;
        return Decoded::Record;
    }
    if (size > left - 5) return Decoded::Short;
    record.runLength = 0;
    record.fill = 0;
    data = p + 5;
    p += 5 + size;
    return Decoded::Record;
}

// The position stays in locals while records are decoded, and goes back into the reader only
// when the walk stops or must read on. Records that start at least one longest record before the
// end of the bytes at hand are whole, so they are decoded without checking for that end; a file is
// read on when the rest is shorter, and only the stream's last bytes are decoded with the checks.
template <class Visit>
Next RecordReader::forEach(Visit&& visit) {
    const uint8_t* p = at_;
    const uint8_t* end = end_;
    for (;;) {
        const uint8_t* safe = static_cast<size_t>(end - p) > longestRecord ? end - longestRecord : p;
        bool goOn = true;
        while (goOn && p < safe) {
            const uint32_t offset = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            if (offset == endOffset) {
                at_ = p + 3;
                return Next::End;
            }
            const uint32_t size = uint32_t{p[3]} << 8 | p[4];
            // One call for each kind, so that each is compiled knowing which kind it has.
            if (size == 0) {
                const Record record{offset, 0, static_cast<uint16_t>(p[5] << 8 | p[6]), p[7]};
                p += 8;
                goOn = visit(record, static_cast<const uint8_t*>(nullptr));
            } else {
                const Record record{offset, static_cast<uint16_t>(size), 0, 0};
                const uint8_t* data = p + 5;
                p = data + size;
                goOn = visit(record, data);
            }
        }
        at_ = p;
        if (!goOn) return Next::Record;
        if (!exhausted_) {
            const Next next = more();
            if (next != Next::Record) return next;
        } else {
            Record record;
            const uint8_t* data = nullptr;
            const Decoded decoded = decode(p, end, record, data);
            at_ = p;
            if (decoded == Decoded::End) return Next::End;
            if (decoded == Decoded::Short) return more();
            if (!visit(static_cast<const Record&>(record), data)) return Next::Record;
        }
        p = at_;
        end = end_;
    }
}

inline Next RecordReader::next(Record& record) {
    return forEach([&](const Record& r, const uint8_t* data) {
        record = r;
        data_ = data;
        return false;
    });
}

}  // namespace patch
