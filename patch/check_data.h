// The check data that mkselfpatch writes right after the patch's "EOF": the size and CRC-32 of the
// file the patch was made from (ORIGINAL) and of the file it makes (MODIFIED), so that a patch
// program can tell the right file from another version or from a file already patched. IPS tools
// read nothing after "EOF", so the stream itself stays plain IPS.
//
// The block is 65 bytes of ASCII text, numbers as upper-case hexadecimal digits of fixed width:
//
//   "SPCHECK"  tag                                      7
//   version    "01"                                     2
//   ORIGINAL   size (16 digits), CRC-32 (8 digits)     24
//   MODIFIED   size (16 digits), CRC-32 (8 digits)     24
//   checksum   CRC-32 of the 57 bytes before it         8
//
// Being text, it can never hold the container's marker (which starts with four zero bytes).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace patch {

struct FileSum {
    uint64_t size = 0;
    uint32_t crc = 0;
};

inline bool operator==(const FileSum& a, const FileSum& b) { return a.size == b.size && a.crc == b.crc; }

struct CheckData {
    FileSum original;
    FileSum modified;
};

constexpr size_t checkDataSize = 65;

// Returns the block's 65 bytes.
std::string encodeCheckData(const CheckData& data);

// Reads a block from the n bytes that follow "EOF". False, leaving `data` alone, when there is no
// valid block: too few bytes, another tag or version, a character that is not a digit, or a
// checksum that does not match. Bytes after the block are not looked at.
bool decodeCheckData(const uint8_t* bytes, size_t n, CheckData& data);

}  // namespace patch
