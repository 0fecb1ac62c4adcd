#include "patch/listing.h"

#include "platform/hex.h"

namespace patch {

ListingRow listingRow(uint32_t number, const Record& record) {
    uint32_t end = record.offset + record.length();  // at most 0x100FFFE: no overflow
    return {std::to_string(number), platform::hexText(record.offset), end == 0 ? "-1" : platform::hexText(end - 1),
            "Execute"};
}

}  // namespace patch
