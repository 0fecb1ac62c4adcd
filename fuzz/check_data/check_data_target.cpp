// The fuzz entry point for the check data decoder: decodeCheckData must accept exactly the
// blocks that a plain reading of the layout accepts (tag, version 01 with 48 upper-case
// hexadecimal digits, or version 02 with 64, and the CRC-32 of the bytes before the checksum,
// computed by zlib), give their numbers, and leave the result alone otherwise; an accepted block
// encodes to its own bytes. When the first input byte is odd, the checksum of the rest (at the
// place its version gives) is made right first, so that the decoder's reading of the digits is
// reached.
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
    if (!(a.original == b.original && a.modified == b.modified) ||
        a.afterHeader.has_value() != b.afterHeader.has_value())
        return false;
    return !a.afterHeader ||
           (a.afterHeader->original == b.afterHeader->original && a.afterHeader->modified == b.afterHeader->modified);
}

uint32_t zlibCrc(const uint8_t* p, size_t n) {
    return uint32_t(crc32(crc32(0, Z_NULL, 0), p, uInt(n)));
}

// The block's size by its version: 0 for none.
size_t blockSize(const std::vector<uint8_t>& b) {
    if (b.size() < 9 || std::memcmp(b.data(), "SPCHECK0", 8) != 0) return 0;
    if (b[8] == '1') return patch::checkDataSize;
    if (b[8] == '2') return patch::headeredCheckDataSize;
    return 0;
}

// The block as the layout describes it, or false.
bool modelDecode(const std::vector<uint8_t>& b, patch::CheckData& out) {
    const size_t size = blockSize(b);
    if (size == 0 || b.size() < size) return false;
    uint64_t oc, mc, sum;
    if (!hexDigits(&b[9], 16, out.original.size) || !hexDigits(&b[25], 8, oc) ||
        !hexDigits(&b[33], 16, out.modified.size) || !hexDigits(&b[49], 8, mc) ||
        !hexDigits(&b[size - 8], 8, sum))
        return false;
    out.original.crc = uint32_t(oc);
    out.modified.crc = uint32_t(mc);
    if (size == patch::headeredCheckDataSize) {
        uint64_t ao, am;
        if (!hexDigits(&b[57], 8, ao) || !hexDigits(&b[65], 8, am)) return false;
        out.afterHeader = patch::AfterHeader{uint32_t(ao), uint32_t(am)};
    }
    return sum == zlibCrc(b.data(), size - 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    const size_t block = blockSize(bytes);
    if ((data[0] & 1) && block != 0 && bytes.size() >= block) {
        const size_t checksumAt = block - 8;
        const uint32_t crc = zlibCrc(bytes.data(), checksumAt);
        for (int k = 0; k < 8; ++k)
            bytes[checksumAt + size_t(k)] = uint8_t("0123456789ABCDEF"[crc >> (28 - 4 * k) & 15]);
    }
    const patch::CheckData untouched{{1, 2}, {3, 4}, {}};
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
    require(encoded.size() == block && std::memcmp(encoded.data(), bytes.data(), block) == 0,
            "an accepted block does not encode to its own bytes");
    return 0;
}
