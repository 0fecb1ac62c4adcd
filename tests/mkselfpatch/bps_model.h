// A strict reading of a BPS patch as the format describes it, for checking what the differ
// writes: every field and bound checked, the three CRC-32s compared.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/crc32.h"

namespace bpsmodel {

// ok turns true only after the last check. On a fault, target and actions keep what was produced
// up to that point.
struct Applied {
    bool ok = false;
    std::string fault;  // when not ok
    std::vector<uint8_t> target;
    int actions[4] = {0, 0, 0, 0};  // per kind
};

inline Applied apply(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& source) {
    Applied r;
    size_t at = 0;
    // The action area ends where the 12-byte footer begins. The condition keeps the unsigned
    // subtraction from wrapping on shorter input.
    const size_t end = patch.size() >= 12 ? patch.size() - 12 : 0;
    auto fail = [&](const std::string& why) {
        r.fault = why + " at patch byte " + std::to_string(at);
        return r;
    };
    bool bad = false;
    auto number = [&]() -> uint64_t {
        uint64_t value = 0, shift = 1;
        for (;;) {
            // Stops at the footer and after eight bytes (shifts 1 to 1 << 49), so the sum cannot
            // overflow. bad is never reset; callers test it before using the value.
            if (at >= end || shift == 0 || shift > (uint64_t{1} << 49)) {
                bad = true;
                return 0;
            }
            const uint8_t b = patch[at++];
            value += (b & 0x7F) * shift;
            if (b & 0x80) return value;
            shift <<= 7;
            // Adding the new shift gives every value a single spelling: 7F FF reads as 127 + 128 +
            // 127 * 128 = 16511.
            value += shift;
        }
    };
    auto le32 = [&](size_t p) {
        return uint32_t(patch[p]) | uint32_t(patch[p + 1]) << 8 | uint32_t(patch[p + 2]) << 16 |
               uint32_t(patch[p + 3]) << 24;
    };
    if (patch.size() < 4 + 3 + 12 || std::string(patch.begin(), patch.begin() + 4) != "BPS1")
        return fail("no header");
    at = 4;
    // Declarators are evaluated left to right, so the three reads follow the field order.
    const uint64_t sourceSize = number(), targetSize = number(), metadata = number();
    if (bad || metadata > end - at) return fail("bad sizes");
    at += metadata;
    if (sourceSize != source.size()) return fail("source size");
    // The footer holds the CRC-32s of source, target and patch, in that order; the last covers
    // everything before itself.
    if (patch::crc32(0, patch.data(), end + 8) != le32(end + 8)) return fail("patch CRC-32");
    if (patch::crc32(0, source.data(), source.size()) != le32(end)) return fail("source CRC-32");
    uint64_t sourceCursor = 0, targetCursor = 0;
    std::vector<uint8_t>& out = r.target;
    while (at < end) {
        const uint64_t n = number();
        if (bad) return fail("bad action");
        // For example, n = 14 gives kind 2 and length 4. The stored length is one less, so no
        // action is empty.
        const uint64_t kind = n & 3, length = (n >> 2) + 1;
        // This check keeps out.size() <= targetSize, so the subtraction never wraps.
        if (length > targetSize - out.size()) return fail("writes past the target");
        ++r.actions[kind];
        if (kind == 0) {
            if (out.size() + length > source.size()) return fail("SourceRead past the source");
            out.insert(out.end(), source.begin() + out.size(), source.begin() + out.size() + length);
        } else if (kind == 1) {
            if (length > end - at) return fail("TargetRead past the actions");
            out.insert(out.end(), patch.begin() + at, patch.begin() + at + length);
            at += length;
        } else {
            const uint64_t d = number();
            if (bad) return fail("bad move");
            uint64_t& cursor = kind == 2 ? sourceCursor : targetCursor;
            // The lowest bit is the sign: d = 6 moves forward 3, d = 7 back 3. The range is tested
            // first because the cursors are unsigned. Each cursor persists between actions of its
            // kind.
            if (d & 1 ? (d >> 1) > cursor : (d >> 1) > UINT64_MAX - cursor) return fail("move out of range");
            cursor = d & 1 ? cursor - (d >> 1) : cursor + (d >> 1);
            const uint64_t limit = kind == 2 ? source.size() : out.size();
            // A target copy needs only its start inside the output, as each byte pushed can be
            // read again: from "ab", cursor 0 and length 4 give "ababab". Hence the copy goes byte
            // by byte.
            if (cursor >= limit || length > (kind == 2 ? limit - cursor : UINT64_MAX)) return fail("copy out of range");
            for (uint64_t i = 0; i < length; ++i) out.push_back(kind == 2 ? source[cursor++] : out[cursor++]);
        }
    }
    if (at != end) return fail("actions overrun the footer");
    if (out.size() != targetSize) return fail("target size");
    if (patch::crc32(0, out.data(), out.size()) != le32(end + 4)) return fail("target CRC-32");
    r.ok = true;
    return r;
}

}  // namespace bpsmodel
