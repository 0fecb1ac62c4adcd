#include "tools/mkselfpatch/bps_writer.h"

#include "patch/crc32.h"

namespace mkselfpatch {

namespace {

enum Kind : uint64_t { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };

// Appends `value` in the format's code. Each byte holds seven bits, lowest first, the last one
// marked by its high bit; every byte after the first adds one unit of its weight, so that each
// value has one encoding.
void appendNumber(std::vector<uint8_t>& out, uint64_t value) {
    for (;;) {
        const uint8_t low = value & 0x7F;
        value >>= 7;
        if (value == 0) {
            out.push_back(low | 0x80);
            return;
        }
        out.push_back(low);
        --value;
    }
}

void appendAction(BpsStream& out, Kind kind, uint64_t length) {
    appendNumber(out.bytes, ((length - 1) << 2) | kind);
    out.written += length;
    ++out.actions;
}

void appendLittleEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

size_t numberSize(uint64_t value) {
    size_t size = 1;
    for (value >>= 7; value != 0; value = (value - 1) >> 7) ++size;
    return size;
}

uint64_t moveCode(uint64_t cursor, uint64_t to) {
    return to >= cursor ? (to - cursor) << 1 : ((cursor - to) << 1) | 1;
}

void beginBps(BpsStream& out, uint64_t sourceSize, uint64_t targetSize) {
    out = BpsStream();
    out.bytes = {'B', 'P', 'S', '1'};
    appendNumber(out.bytes, sourceSize);
    appendNumber(out.bytes, targetSize);
    appendNumber(out.bytes, 0);
}

void appendSourceRead(BpsStream& out, uint64_t length) { appendAction(out, SourceRead, length); }

void appendTargetRead(BpsStream& out, const uint8_t* data, uint64_t length) {
    appendAction(out, TargetRead, length);
    out.bytes.insert(out.bytes.end(), data, data + length);
}

void appendSourceCopy(BpsStream& out, uint64_t from, uint64_t length) {
    appendAction(out, SourceCopy, length);
    appendNumber(out.bytes, moveCode(out.sourceCursor, from));
    out.sourceCursor = from + length;
}

void appendTargetCopy(BpsStream& out, uint64_t from, uint64_t length) {
    appendAction(out, TargetCopy, length);
    appendNumber(out.bytes, moveCode(out.targetCursor, from));
    out.targetCursor = from + length;
}

void endBps(BpsStream& out, uint32_t sourceCrc, uint32_t targetCrc) {
    appendLittleEndian(out.bytes, sourceCrc);
    appendLittleEndian(out.bytes, targetCrc);
    appendLittleEndian(out.bytes, patch::crc32(0, out.bytes.data(), out.bytes.size()));
}

}  // namespace mkselfpatch
