// Writes a BPS patch into memory: the header, the actions with their two cursors, the footer of
// three CRC-32s.
//
//   mkselfpatch::BpsStream out;
//   mkselfpatch::beginBps(out, source.size(), target.size());
//   mkselfpatch::appendSourceRead(out, 100);           // target[0, 100) = source[0, 100)
//   mkselfpatch::appendTargetRead(out, bytes, 3);
//   mkselfpatch::appendSourceCopy(out, 4000, 50);      // from source position 4000
//   mkselfpatch::endBps(out, sourceCrc, targetCrc);
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mkselfpatch {

// Holds the patch being written and what its actions have done so far.
struct BpsStream {
    std::vector<uint8_t> bytes;
    uint64_t written = 0;       // target bytes the actions so far produce
    uint64_t sourceCursor = 0;  // where the next SourceCopy's move starts from
    uint64_t targetCursor = 0;  // the same for TargetCopy
    size_t actions = 0;
};

// Returns the bytes the format's variable-length code takes for `value`.
size_t numberSize(uint64_t value);

// Returns the code of a cursor move from `cursor` to `to`: the distance doubled, plus one when
// backwards.
uint64_t moveCode(uint64_t cursor, uint64_t to);

// Starts the patch: "BPS1", both sizes and empty metadata.
void beginBps(BpsStream& out, uint64_t sourceSize, uint64_t targetSize);

// Appends one action of `length` (at least 1) bytes each.
void appendSourceRead(BpsStream& out, uint64_t length);
void appendTargetRead(BpsStream& out, const uint8_t* data, uint64_t length);
void appendSourceCopy(BpsStream& out, uint64_t from, uint64_t length);
// Copies from target position `from`, which lies before `written`; the copy may reach into the
// bytes it writes itself.
void appendTargetCopy(BpsStream& out, uint64_t from, uint64_t length);

// Ends the patch with the footer: both files' CRC-32s, then the CRC-32 of the whole patch before
// it.
void endBps(BpsStream& out, uint32_t sourceCrc, uint32_t targetCrc);

}  // namespace mkselfpatch
