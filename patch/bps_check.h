// What a BPS patch's header and footer say about the files it joins, as check data: the size and
// CRC-32 of the file it was made for (the source) and of the file it makes (the target). The
// target is told apart by them as by an IPS patch's check data.
#pragma once
#include "patch/bps.h"
#include "patch/check_data.h"

namespace patch {

inline CheckData checkDataOf(const BpsHeader& header) {
    return {{header.sourceSize, header.sourceCrc}, {header.targetSize, header.targetCrc}, {}};
}

}  // namespace patch
