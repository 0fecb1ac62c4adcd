// The IPS record stream that follows the header "PATCH": records in the order they are applied,
// then the three bytes "EOF". All fields are big-endian; there is no count and no checksum, so the
// stream is known to be complete only once "EOF" has been read.
//
//   data record: offset (3 bytes), size (2 bytes, 1..65535), then `size` data bytes
//   RLE record:  offset (3 bytes), size 0 (2 bytes), run length (2 bytes), fill byte (1 byte)
//
// patch/record_reader.h reads the stream, patch/ips_writer.h writes it and patch/apply.h applies
// it to a target.
#pragma once
#include <cstdint>

namespace patch {

// Three offset bytes of this value end the stream ("EOF"), so no record can start there.
constexpr uint32_t endOffset = 0x454F46;
constexpr uint32_t endSize = 3;           // "EOF"
constexpr uint32_t maxOffset = 0xFFFFFF;  // three offset bytes
constexpr uint32_t maxLength = 0xFFFF;    // two size (or run length) bytes
// The end of what records can write, 0x100FFFE: one past the highest target position a record can
// write, which is 0xFFFFFF + 0xFFFF - 1 = 0x100FFFD.
constexpr uint32_t limitEnd = maxOffset + maxLength;
constexpr uint32_t dataHeadSize = 5;  // a data record's offset and size, before its bytes
constexpr uint32_t runRecordSize = 8;  // a whole RLE record
constexpr uint32_t longestRecord = dataHeadSize + maxLength;

struct Record {
    uint32_t offset = 0;     // first target position written, 0..0xFFFFFF
    uint16_t size = 0;       // data bytes that follow the record's head; 0 marks an RLE record
    uint16_t runLength = 0;  // RLE only: how many times `fill` is written
    uint8_t fill = 0;        // RLE only
    bool isRle() const { return size == 0; }
    // Returns how many bytes the record writes into the target.
    uint32_t length() const { return isRle() ? runLength : size; }
};

}  // namespace patch
