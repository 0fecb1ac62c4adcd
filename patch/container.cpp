#include "patch/container.h"

#include "patch/bps.h"

namespace patch {

bool isHeader(const uint8_t* bytes) {
    return bytes[0] == 'P' && bytes[1] == 'A' && bytes[2] == 'T' && bytes[3] == 'C' && bytes[4] == 'H';
}

bool isBpsHeader(const uint8_t* bytes) {
    return bytes[0] == 'B' && bytes[1] == 'P' && bytes[2] == 'S' && bytes[3] == '1';
}

int64_t findMarker(const uint8_t* bytes, size_t n, PatchFormat* format) {
    // Each header's first byte, four bytes into the marker, after a run of zeros.
    size_t zeros = 0;
    for (size_t at = 0; at < n; ++at) {
        const uint8_t b = bytes[at];
        if (b == 0) {
            ++zeros;
            continue;
        }
        if (zeros >= markerZeros) {
            const size_t left = n - at;
            PatchFormat found;
            if (b == 'P' && left >= headerSize && isHeader(bytes + at))
                found = PatchFormat::Ips;
            else if (b == 'B' && left >= bpsHeaderSize && isBpsHeader(bytes + at))
                found = PatchFormat::Bps;
            else {
                zeros = 0;
                continue;
            }
            if (format) *format = found;
            return static_cast<int64_t>(at - markerZeros);
        }
        zeros = 0;
    }
    return -1;
}

bool endsInFourZeros(const uint8_t* bytes, size_t n) {
    return n >= 4 && bytes[n - 4] == 0 && bytes[n - 3] == 0 && bytes[n - 2] == 0 && bytes[n - 1] == 0;
}

}  // namespace patch
