// The fuzz entry point for the check data decoder: decodeCheckData must accept exactly the
// blocks that a plain reading of the layout accepts (tag, version, 48 upper-case hexadecimal
// digits and the CRC-32 of the 57 bytes before the checksum, computed by zlib), give their
// numbers, and leave the result alone otherwise; an accepted block encodes to its own bytes.
// When the first input byte is odd, the checksum of the rest is made right first, so that the
// decoder's reading of the digits is reached.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "patch/check_data.h"

namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "check data fuzz: %s\n", what);
    std::abort();
}

constexpr size_t checksumAt = patch::checkDataSize - 8;

bool hexDigits(const uint8_t* p, int n, uint64_t& value) {
    value = 0;
    for (int i = 0; i < n; ++i) {
        const char* digits = "0123456789ABCDEF";
        const char* d = p[i] ? std::strchr(digits, p[i]) : nullptr;
        if (!d) return false;
        value = value * 16 + uint64_t(d - digits);
    }
    return true;
}

bool same(const patch::CheckData& a, const patch::CheckData& b) {
    return a.original == b.original && a.modified == b.modified;
}

uint32_t zlibCrc(const uint8_t* p, size_t n) {
    return uint32_t(crc32(crc32(0, Z_NULL, 0), p, uInt(n)));
}

// The block as the layout describes it, or false.
bool modelDecode(const std::vector<uint8_t>& b, patch::CheckData& out) {
    if (b.size() < patch::checkDataSize || std::memcmp(b.data(), "SPCHECK01", 9) != 0) return false;
    uint64_t oc, mc, sum;
    if (!hexDigits(&b[9], 16, out.original.size) || !hexDigits(&b[25], 8, oc) ||
        !hexDigits(&b[33], 16, out.modified.size) || !hexDigits(&b[49], 8, mc) ||
        !hexDigits(&b[57], 8, sum))
        return false;
    out.original.crc = uint32_t(oc);
    out.modified.crc = uint32_t(mc);
    return sum == zlibCrc(b.data(), checksumAt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if ((data[0] & 1) && bytes.size() >= patch::checkDataSize) {
        const uint32_t crc = zlibCrc(bytes.data(), checksumAt);
        for (int k = 0; k < 8; ++k)
            bytes[checksumAt + size_t(k)] = uint8_t("0123456789ABCDEF"[crc >> (28 - 4 * k) & 15]);
    }
    const patch::CheckData untouched{{1, 2}, {3, 4}};
    patch::CheckData decoded = untouched, expected;
    const bool accepted = patch::decodeCheckData(bytes.data(), bytes.size(), decoded);
    require(accepted == modelDecode(bytes, expected),
            "accepted a block the layout refuses, or the reverse");
    if (!accepted) {
        require(same(decoded, untouched), "a refused block changed the result");
        return 0;
    }
    require(same(decoded, expected), "numbers unlike the block's");
    const std::string encoded = patch::encodeCheckData(decoded);
    require(encoded.size() == patch::checkDataSize &&
                std::memcmp(encoded.data(), bytes.data(), patch::checkDataSize) == 0,
            "an accepted block does not encode to its own bytes");
    return 0;
}
