#include "tools/mkselfpatch/text.h"

namespace mkselfpatch {

std::string hex(uint64_t value) {
    char digits[16];
    int n = 0;
    do {
        digits[n++] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value != 0);
    std::string text = "0x";
    while (n > 0) text += digits[--n];
    return text;
}

}  // namespace mkselfpatch
