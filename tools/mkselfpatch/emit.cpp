#include "tools/mkselfpatch/emit.h"

#include <algorithm>

#include "tools/mkselfpatch/limits.h"

namespace mkselfpatch {

namespace {

void put24(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void putRecord(Patch& patch, const std::vector<uint8_t>& modified, const Segment& s,
               uint32_t start, uint32_t end) {
    std::vector<uint8_t>& out = patch.bytes;
    put24(out, start);
    if (s.run) {
        put16(out, 0);
        put16(out, end - start);
        out.push_back(s.fill);
    } else {
        put16(out, end - start);
        out.insert(out.end(), modified.begin() + start, modified.begin() + end);
    }
    ++patch.records;
}

}  // namespace

Patch emitPatch(const std::vector<uint8_t>& modified, const std::vector<Segment>& segments) {
    static const uint8_t header[] = {'P', 'A', 'T', 'C', 'H'};
    Patch patch;
    size_t size = sizeof header + 3;
    for (const Segment& s : segments) size += s.run ? 8 : 5 + (s.end - s.start);
    patch.bytes.reserve(size);
    patch.bytes.assign(header, header + sizeof header);

    std::vector<uint32_t> cuts;  // record starts of one segment, last first
    for (const Segment& s : segments) {
        cuts.clear();
        for (uint32_t end = s.end; end > s.start;) {
            uint32_t start = end - std::min(end - s.start, maxLength);
            if (start == endOffset) ++start;  // planning keeps segments from starting there
            cuts.push_back(start);
            end = start;
        }
        for (size_t i = cuts.size(); i-- > 0;)
            putRecord(patch, modified, s, cuts[i], i == 0 ? s.end : cuts[i - 1]);
    }
    static const uint8_t trailer[] = {'E', 'O', 'F'};
    patch.bytes.insert(patch.bytes.end(), trailer, trailer + sizeof trailer);
    return patch;
}

}  // namespace mkselfpatch
