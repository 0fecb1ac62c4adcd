// Writes an IPS stream into memory, within what the format can hold. A stream is the header,
// records and the end marker:
//
//   std::vector<uint8_t> out;
//   patch::appendHeader(out);
//   patch::appendData(out, 0x1F, text, 9);   // false: the format cannot hold the record
//   patch::appendRun(out, 0x2A, 3, '*');
//   patch::appendEnd(out);
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace patch {

// Appends "PATCH".
void appendHeader(std::vector<uint8_t>& out);

// Appends a data record writing the `size` bytes at `data` from `offset` on. Returns false, with
// nothing appended, when the format cannot hold it: `size` is 0 (that would read as a run) or above
// 65535, or `offset` is above 0xFFFFFF or is 0x454F46 (its three bytes read as "EOF").
bool appendData(std::vector<uint8_t>& out, uint32_t offset, const uint8_t* data, size_t size);

// Appends an RLE record writing `fill` `length` times (0 to 65535) from `offset` on. Returns false,
// with nothing appended, for a length above 65535 or an offset the format cannot hold (as above).
bool appendRun(std::vector<uint8_t>& out, uint32_t offset, uint32_t length, uint8_t fill);

// Appends "EOF".
void appendEnd(std::vector<uint8_t>& out);

}  // namespace patch
