#include "tools/mkselfpatch/choice.h"

#include <utility>

namespace mkselfpatch {

bool choosePatch(const std::vector<uint8_t>& original, const std::vector<uint8_t>& modified, Format wanted,
                 Chosen& chosen) {
    if (wanted != Format::Bps) {
        chosen.ips = encodePatch(original, modified);
        if (wanted == Format::Ips && chosen.ips.status != Encoded::Status::Ok) return false;
    }
    BpsPatch bps;
    if (wanted != Format::Ips) bps = makeBpsPatch(original, modified);
    const bool ipsHolds = wanted != Format::Bps && chosen.ips.status == Encoded::Status::Ok;
    // A tie goes to the IPS patch, which more tools read.
    if (ipsHolds && (wanted == Format::Ips || chosen.ips.patch.bytes.size() <= bps.bytes.size())) {
        chosen.format = Format::Ips;
        chosen.bytes = std::move(chosen.ips.patch.bytes);
        chosen.count = chosen.ips.patch.records;
    } else {
        chosen.format = Format::Bps;
        chosen.bytes = std::move(bps.bytes);
        chosen.count = bps.actions;
        chosen.ips.patch = Patch();  // not carried: its memory goes back
    }
    return true;
}

}  // namespace mkselfpatch
