// The BPS patch: "BPS1", the source size, the target size, the metadata size and the metadata,
// then actions up to a footer of three little-endian CRC-32s (the source's, the target's, and the
// patch's own over every byte before it). Numbers are a variable-length code of 7 bits a byte,
// lowest group first, the high bit marking the last byte, each byte after the first adding one
// unit of its own weight. An action's number N gives its kind (N & 3) and its length (N >> 2) + 1:
//
//   SourceRead  the source's bytes at the position being written
//   TargetRead  the next `length` bytes of the patch
//   SourceCopy  a number D moves the source cursor by D >> 1 (backwards when D & 1), then copies
//   TargetCopy  the same for the target cursor, copying from what is already written, byte by byte
//
// patch/bps_reader.h reads and checks a patch; patch/bps_apply.h applies one.
#pragma once
#include <cstdint>

namespace patch {

constexpr uint32_t bpsHeaderSize = 4;   // "BPS1"
constexpr uint32_t bpsFooterSize = 12;  // source, target and patch CRC-32
// The header, three one-byte numbers and the footer.
constexpr uint32_t bpsSmallest = bpsHeaderSize + 3 + bpsFooterSize;

enum class BpsKind : uint8_t { SourceRead, TargetRead, SourceCopy, TargetCopy };

struct BpsAction {
    BpsKind kind = BpsKind::SourceRead;
    uint64_t length = 0;  // bytes written, at least one
    uint64_t to = 0;      // target position of the first byte written
    // Where the bytes come from: a source position (SourceRead, SourceCopy), a target position
    // (TargetCopy), or the patch position of the data (TargetRead).
    uint64_t from = 0;
};

// What the header and the footer say.
struct BpsHeader {
    uint64_t sourceSize = 0;
    uint64_t targetSize = 0;
    uint64_t metadataSize = 0;
    uint32_t sourceCrc = 0;
    uint32_t targetCrc = 0;
    uint32_t patchCrc = 0;
};

}  // namespace patch
