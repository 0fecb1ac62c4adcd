/*
 * Collects hex digits from the lowest up, pads with zeros and appends them reversed: 0x1A3 in 4
 * digits gives 01A3.
 */
#include "platform/hex.h"

namespace platform {

std::string hexText(uint64_t value, int digits) {
    char text[16];
    int n = 0;
    do {
        text[n++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    std::string result(n < digits ? static_cast<size_t>(digits - n) : 0, '0');
    while (n > 0) result += text[--n];
    return result;
}

}  // namespace platform
