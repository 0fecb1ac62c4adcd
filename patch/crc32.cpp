// Slicing by eight: eight table lookups per eight bytes, so that checking a large target runs at
// disk speed rather than at a byte per lookup.
#include "patch/crc32.h"

namespace patch {
namespace {

struct Tables {
    uint32_t t[8][256];
};

// Filled on first use rather than at compile time: 8 KB that the stub need not carry. Only one
// thread ever checks files.
const Tables& theTables() {
    static Tables tables;
    static bool filled = false;
    if (filled) return tables;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables.t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
        for (int k = 1; k < 8; ++k) {
            const uint32_t prev = tables.t[k - 1][i];
            tables.t[k][i] = (prev >> 8) ^ tables.t[0][prev & 0xFF];
        }
    filled = true;
    return tables;
}

uint32_t littleEndian32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

uint32_t crc32(uint32_t crc, const uint8_t* bytes, size_t n) {
    const auto& t = theTables().t;
    uint32_t c = ~crc;
    for (; n >= 8; n -= 8, bytes += 8) {
        const uint32_t low = littleEndian32(bytes) ^ c;
        const uint32_t high = littleEndian32(bytes + 4);
        c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
            t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
    }
    for (; n > 0; --n, ++bytes) c = (c >> 8) ^ t[0][(c ^ *bytes) & 0xFF];
    return ~c;
}

}  // namespace patch
