// The IPS record stream that follows the header "PATCH": records in the order they are applied,
// then the three bytes "EOF". All fields are big-endian; there is no count and no checksum, so the
// stream is known to be complete only once "EOF" has been read.
//
//   data record: offset (3 bytes), size (2 bytes, 1..65535), then `size` data bytes
//   RLE record:  offset (3 bytes), size 0 (2 bytes), run length (2 bytes), fill byte (1 byte)
//
// Reading goes through ByteSource, so the same reader walks a file (FileSource) or bytes in memory
// (MemorySource):
//
//   patch::MemorySource source(bytes.data() + firstRecord, bytes.size() - firstRecord);
//   patch::Record record;
//   patch::Next next;
//   while ((next = patch::readRecord(source, record)) == patch::Next::Record)
//       if (!record.isRle()) source.skip(record.size);   // or read the data bytes
//   // next is End for a complete stream, Truncated or Failed otherwise
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/file.h"

namespace patch {

// Three offset bytes of this value end the stream ("EOF"), so no record can start there.
constexpr uint32_t endOffset = 0x454F46;

struct Record {
    uint32_t offset = 0;     // first target position written, 0..0xFFFFFF
    uint16_t size = 0;       // data bytes that follow the record's head; 0 marks an RLE record
    uint16_t runLength = 0;  // RLE only: how many times `fill` is written
    uint8_t fill = 0;        // RLE only
    bool isRle() const { return size == 0; }
    // Bytes the record writes into the target.
    uint32_t length() const { return isRle() ? runLength : size; }
};

// Bytes delivered in order.
class ByteSource {
public:
    // Delivers up to n bytes; fewer only where the bytes end; -1 on an error (for a file,
    // platform::lastError() right after the call tells why).
    virtual int64_t read(void* destination, uint32_t n) = 0;
    // Passes over n bytes without delivering them. Passing the end is not an error by itself: the
    // next read then delivers nothing. False on an error.
    virtual bool skip(uint32_t n) = 0;

protected:
    ~ByteSource() = default;
};

// Reads an open platform::File from its current position in blocks of 64 KB, so that walking many
// small records costs few system calls. The file's own position runs ahead of what has been
// delivered: to read elsewhere, seek the file and make a new source.
class FileSource final : public ByteSource {
public:
    explicit FileSource(platform::File& file);
    int64_t read(void* destination, uint32_t n) override;
    bool skip(uint32_t n) override;

private:
    platform::File& file_;
    std::vector<uint8_t> block_;
    uint32_t next_ = 0;  // first undelivered byte in block_
    uint32_t end_ = 0;   // bytes held in block_
};

// Bytes in memory, not owned: they must outlive the source.
class MemorySource final : public ByteSource {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int64_t read(void* destination, uint32_t n) override;
    bool skip(uint32_t n) override;
    // Bytes delivered or passed over so far (may exceed the size after a skip past the end).
    size_t position() const { return position_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

enum class Next {
    Record,     // `record` holds the next record; a data record's `size` bytes follow in the source
    End,        // "EOF" was read; nothing after it has been touched
    Truncated,  // the bytes ended inside a record's head or where the next offset should be
    Failed,     // the source reported an error
};

// Reads one record's head: the offset and, unless it is "EOF", the size, and for an RLE record its
// run length and fill byte. A data record's bytes are left in the source: the caller reads or
// skips them before the next call.
Next readRecord(ByteSource& source, Record& record);

}  // namespace patch
