#include "tools/mkselfpatch/encoder.h"

#include "patch/ips_writer.h"
#include "patch/truncation.h"

#include "tools/mkselfpatch/diff.h"
#include "tools/mkselfpatch/plan.h"

namespace mkselfpatch {

Encoded encodePatch(const std::vector<uint8_t>& original, const std::vector<uint8_t>& modified) {
    Encoded result;
    const bool shorter = modified.size() < original.size();
    if (shorter && modified.size() > patch::maxTruncation) {
        result.status = Encoded::Status::Shorter;
        return result;
    }
    // Shorter: the records change what is left of ORIGINAL once it is cut.
    const std::vector<uint8_t> kept = shorter ? std::vector<uint8_t>(original.begin(), original.begin() +
                                                                         static_cast<long>(modified.size()))
                                              : std::vector<uint8_t>();
    const std::vector<uint8_t>& before = shorter ? kept : original;
    Changes changes = findChanges(before, modified);
    if (changes.unreachable != 0) {
        result.status = Encoded::Status::Unreachable;
        result.unreachable = changes.unreachable;
        return result;
    }
    result.patch = emitPatch(modified, planSegments(before, modified, changes.spans));
    if (shorter) patch::appendTruncation(result.patch.bytes, modified.size());
    return result;
}

}  // namespace mkselfpatch
