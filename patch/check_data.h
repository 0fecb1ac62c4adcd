// The check data of an IPS patch program: the size and CRC-32 of the file the patch was made from
// (ORIGINAL) and of the file it makes (MODIFIED), so that a patch program can tell the right file
// from another version or from a file already patched. mkselfpatch writes it into the program's
// resources (patch/pieces.h); programs of earlier releases carry it right after the patch's "EOF",
// where IPS tools read nothing, so the stream itself stays plain IPS.
//
// The block is ASCII text, numbers as upper-case hexadecimal digits of fixed width. Version 01,
// 65 bytes, for any ORIGINAL:
//
//   "SPCHECK"  tag                                      7
//   version    "01"                                     2
//   ORIGINAL   size (16 digits), CRC-32 (8 digits)     24
//   MODIFIED   size (16 digits), CRC-32 (8 digits)     24
//   checksum   CRC-32 of the 57 bytes before it         8
//
// Version 02, 81 bytes, where ORIGINAL is a headered dump (its size 512 more than a multiple of
// 1024: a copier's 512-byte header in front of the data) adds, before the checksum (then of the
// 73 bytes before it), the CRC-32s of ORIGINAL and of MODIFIED from byte 512 on (8 digits each),
// so that the same data without the header is known too.
//
// Being text, it can never hold the container's marker (which starts with four zero bytes).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace patch {

struct FileSum {
    uint64_t size = 0;
    uint32_t crc = 0;
};

inline bool operator==(const FileSum& a, const FileSum& b) { return a.size == b.size && a.crc == b.crc; }

// A copier header: 512 bytes in front of a dump, whose size is then 512 more than a multiple of
// 1024.
constexpr uint64_t copierHeaderSize = 512;
inline bool isHeaderedSize(uint64_t size) { return size % 1024 == copierHeaderSize; }

// The CRC-32s from byte 512 on, of ORIGINAL and of MODIFIED (MODIFIED's over nothing when it is
// no longer than 512 bytes).
struct AfterHeader {
    uint32_t original = 0;
    uint32_t modified = 0;
};

struct CheckData {
    FileSum original;
    FileSum modified;
    std::optional<AfterHeader> afterHeader;  // where ORIGINAL's size is a headered dump's
};

constexpr size_t checkDataSize = 65;          // version 01
constexpr size_t headeredCheckDataSize = 81;  // version 02

// Returns the block: version 02 with `afterHeader`, version 01 without.
std::string encodeCheckData(const CheckData& data);

// Reads a block from the n bytes that follow "EOF". False, leaving `data` alone, when there is no
// valid block: too few bytes, another tag or version, a character that is not a digit, or a
// checksum that does not match. Bytes after the block are not looked at.
bool decodeCheckData(const uint8_t* bytes, size_t n, CheckData& data);

}  // namespace patch
