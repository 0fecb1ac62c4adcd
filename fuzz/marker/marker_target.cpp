// The fuzz entry point for the marker search: findMarker on the input must give the first
// position of the nine marker bytes, as a plain search over every position finds it, and
// endsInFourZeros must say whether the last four bytes are zero. The first input byte, when it
// is odd, plants a marker at a position that the second byte chooses, so that the search meets
// whole markers, cut ones and ones that overlap the planted one. A mismatch ends the process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "patch/container.h"

namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "marker fuzz: %s\n", what);
    std::abort();
}

const uint8_t marker[patch::markerSize] = {0, 0, 0, 0, 'P', 'A', 'T', 'C', 'H'};

int64_t firstMarker(const std::vector<uint8_t>& bytes) {
    for (size_t at = 0; at + patch::markerSize <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, marker, patch::markerSize) == 0) return int64_t(at);
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    std::vector<uint8_t> bytes(data + 2, data + size);
    if (data[0] & 1) {
        const size_t at = bytes.empty() ? 0 : data[1] % bytes.size();
        bytes.insert(bytes.begin() + std::ptrdiff_t(at), marker, marker + patch::markerSize);
        if (data[0] & 2) bytes.resize(bytes.size() - 1);  // cut the last byte, maybe the marker's
    }
    require(patch::findMarker(bytes.data(), bytes.size()) == firstMarker(bytes),
            "findMarker missed the first marker or found one that is not there");
    const size_t n = bytes.size();
    const bool fourZeros = n >= 4 && bytes[n - 4] == 0 && bytes[n - 3] == 0 && bytes[n - 2] == 0 &&
                           bytes[n - 1] == 0;
    require(patch::endsInFourZeros(bytes.data(), n) == fourZeros, "endsInFourZeros is wrong");
    if (n >= patch::headerSize)
        require(patch::isHeader(bytes.data() + n - patch::headerSize) ==
                    (std::memcmp(bytes.data() + n - patch::headerSize, "PATCH", 5) == 0),
                "isHeader is wrong");
    return 0;
}
