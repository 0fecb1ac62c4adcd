// The record table: one row per record in stream order, in the four columns the window's grid and
// `ipsapply --list` show.
#pragma once
#include <cstdint>
#include <string>

#include "patch/ips.h"

namespace patch {

struct ListingRow {
    std::string number;  // counting from 1, decimal
    std::string offset;  // the first position written, in hexadecimal (platform::hexText)
    std::string last;    // the last position covered (offset + length - 1), in hexadecimal
    std::string action;  // always "Execute": every record is applied
};

// Returns the row of a record. An RLE record of run length 0 at offset 0 covers nothing and would
// end at -1: its last column says "-1", as plain arithmetic gives for every other empty run (offset
// - 1).
ListingRow listingRow(uint32_t number, const Record& record);

}  // namespace patch
