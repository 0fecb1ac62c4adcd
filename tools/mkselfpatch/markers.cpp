#include "tools/mkselfpatch/markers.h"

#include "patch/container.h"

namespace mkselfpatch {

namespace {

// The BPS header's four letters, tested one by one so that the tool never holds the marker.
bool isBpsHeader(const uint8_t* p) { return p[0] == 'B' && p[1] == 'P' && p[2] == 'S' && p[3] == '1'; }

int64_t findBpsMarker(const uint8_t* bytes, size_t n) {
    for (size_t i = 4; i + 4 <= n; ++i)
        if (bytes[i] == 'B' && bytes[i - 1] == 0 && bytes[i - 2] == 0 && bytes[i - 3] == 0 && bytes[i - 4] == 0 &&
            isBpsHeader(bytes + i))
            return static_cast<int64_t>(i - 4);
    return -1;
}

}  // namespace

int64_t findAnyMarker(const uint8_t* bytes, size_t n) {
    const int64_t ips = patch::findMarker(bytes, n), bps = findBpsMarker(bytes, n);
    if (ips < 0) return bps;
    return bps < 0 || ips < bps ? ips : bps;
}

void breakMarkers(std::vector<uint8_t>& pixels, size_t from) {
    for (size_t at = 0; at < pixels.size();) {
        const int64_t found = findAnyMarker(pixels.data() + at, pixels.size() - at);
        if (found < 0) return;
        const size_t letter = at + static_cast<size_t>(found) + 4;
        if (letter >= from) ++pixels[letter];
        at = letter;
    }
}

}  // namespace mkselfpatch
