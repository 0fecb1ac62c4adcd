#include "patch/listing.h"

namespace patch {

std::string HexText(uint64_t value) {
    static const char digits[] = "0123456789ABCDEF";
    char text[16];
    int n = 0;
    do {
        text[n++] = digits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    std::string result;
    while (n > 0) result += text[--n];
    return result;
}

ListingRow listingRow(uint32_t number, const Record& record) {
    uint32_t end = record.offset + record.length();  // at most 0x100FFFE: no overflow
    return {std::to_string(number), HexText(record.offset), end == 0 ? "-1" : HexText(end - 1),
            "Execute"};
}

}  // namespace patch
