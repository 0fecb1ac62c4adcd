#include "patch/ips_writer.h"

#include "patch/ips.h"
#include "patch/truncation.h"

namespace patch {

namespace {

bool canStartAt(uint32_t offset) { return offset <= maxOffset && offset != endOffset; }

void put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    // Highest byte first: 0x1F in 3 bytes gives 00 00 1F.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

void appendHeader(std::vector<uint8_t>& out) { out.insert(out.end(), {'P', 'A', 'T', 'C', 'H'}); }

bool appendData(std::vector<uint8_t>& out, uint32_t offset, const uint8_t* data, size_t size) {
    if (!canStartAt(offset) || size == 0 || size > maxLength) return false;
    put(out, offset, 3);
    put(out, static_cast<uint32_t>(size), 2);
    out.insert(out.end(), data, data + size);
    return true;
}

bool appendRun(std::vector<uint8_t>& out, uint32_t offset, uint32_t length, uint8_t fill) {
    if (!canStartAt(offset) || length > maxLength) return false;
    put(out, offset, 3);
    // The zero in the size field is what marks the record as a run.
    put(out, 0, 2);
    put(out, length, 2);
    out.push_back(fill);
    return true;
}

void appendEnd(std::vector<uint8_t>& out) { out.insert(out.end(), {'E', 'O', 'F'}); }

bool appendTruncation(std::vector<uint8_t>& out, uint64_t size) {
    if (size > maxTruncation) return false;
    put(out, static_cast<uint32_t>(size), 3);
    return true;
}

}  // namespace patch
