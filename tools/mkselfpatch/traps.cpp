#include "tools/mkselfpatch/traps.h"

#include <algorithm>

#include "patch/ips.h"

namespace mkselfpatch {

// Moves whatever starts above 0xFFFFFF into one data segment from 0xFFFFFF (or from an earlier data
// segment that reaches there): records cannot start above 0xFFFFFF, though they may write up to
// 0x100FFFD. The segment ends no further than 0x100FFFE, so its last record can start in range.
void placeTail(std::vector<Segment>& segments) {
    auto high = std::find_if(segments.begin(), segments.end(),
                             [](const Segment& s) { return s.start > patch::maxOffset; });
    if (high == segments.end()) return;
    Segment tail{patch::maxOffset, segments.back().end, false, 0};
    if (high != segments.begin()) {
        Segment& before = *(high - 1);
        if (!before.run && before.end >= patch::maxOffset) {
            tail.start = before.start;
            --high;
        } else if (before.end > patch::maxOffset) {
            // A run that reaches in ends there: the tail rewrites its last bytes.
            before.end = patch::maxOffset;
            if (before.start == before.end) --high;
        }
    }
    segments.erase(high, segments.end());
    segments.push_back(tail);
}

// Moves a segment that starts at 0x454F46, whose three offset bytes 45 4F 46 read as "EOF", one
// byte earlier, taking in MODIFIED's byte there; a run whose fill differs from that byte gets a
// two-byte data segment in front of it. A segment ending right there gives up its last byte.
void avoidEndOffset(std::vector<Segment>& segments, const std::vector<uint8_t>& modified) {
    auto at = std::find_if(segments.begin(), segments.end(),
                           [](const Segment& s) { return s.start == patch::endOffset; });
    if (at == segments.end()) return;
    const uint8_t before = modified[patch::endOffset - 1];
    if (at->run && at->fill != before) {
        at->start = patch::endOffset + 1;
        Segment head{patch::endOffset, patch::endOffset + 1, false, 0};
        if (at->start == at->end)
            *at = head;
        else
            at = segments.insert(at, head);
    }
    at->start = patch::endOffset - 1;
    if (at != segments.begin()) {
        Segment& previous = *(at - 1);
        if (!previous.run && !at->run && previous.end >= at->start) {
            previous.end = at->end;
            segments.erase(at);
        } else if (previous.end > at->start && --previous.end == previous.start) {
            segments.erase(at - 1);
        }
    }
}

}  // namespace mkselfpatch
