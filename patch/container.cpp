#include "patch/container.h"

#include <cstring>

namespace patch {

bool isHeader(const uint8_t* bytes) {
    return bytes[0] == 'P' && bytes[1] == 'A' && bytes[2] == 'T' && bytes[3] == 'C' && bytes[4] == 'H';
}

int64_t findMarker(const uint8_t* bytes, size_t n) {
    if (n < markerSize) return -1;
    // Points at the candidates for the header's 'P', which sits four bytes into the marker.
    const uint8_t* p = bytes + 4;
    // The last place where a five-byte header still fits; with n = 9 it equals the starting p, so
    // exactly one position is tried.
    const uint8_t* last = bytes + n - headerSize;
    while (p <= last) {
        p = static_cast<const uint8_t*>(std::memchr(p, 'P', static_cast<size_t>(last - p) + 1));
        if (p == nullptr) break;
        if (p[-4] == 0 && p[-3] == 0 && p[-2] == 0 && p[-1] == 0 && isHeader(p))
            return p - 4 - bytes;
        ++p;
    }
    return -1;
}

bool endsInFourZeros(const uint8_t* bytes, size_t n) {
    return n >= 4 && bytes[n - 4] == 0 && bytes[n - 3] == 0 && bytes[n - 2] == 0 && bytes[n - 1] == 0;
}

}  // namespace patch
