// Chooses the patch a program carries: the IPS patch, the BPS patch, or by default the smaller of
// them (the BPS patch where IPS cannot hold the change).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/mkselfpatch/bps_differ.h"
#include "tools/mkselfpatch/encoder.h"
#include "tools/mkselfpatch/options.h"

namespace mkselfpatch {

// Holds the patch chosen.
struct Chosen {
    Format format = Format::Ips;  // Ips or Bps
    std::vector<uint8_t> bytes;
    size_t count = 0;  // the IPS patch's records or the BPS patch's actions
    Encoded ips;       // the IPS encoding's outcome, where one was made: why IPS cannot hold the change
};

// Makes the patch in the format `wanted`. False, with `ips` saying why, when IPS is wanted and
// cannot hold the change.
bool choosePatch(const std::vector<uint8_t>& original, const std::vector<uint8_t>& modified, Format wanted,
                 Chosen& chosen);

}  // namespace mkselfpatch
