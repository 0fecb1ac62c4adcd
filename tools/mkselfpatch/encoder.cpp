/*
 * Turns two byte buffers into a patch: the changed spans are found, planned into segments and
 * emitted as records.
 */
#include "tools/mkselfpatch/encoder.h"

#include "tools/mkselfpatch/diff.h"
#include "tools/mkselfpatch/plan.h"

namespace mkselfpatch {

Encoded encodePatch(const std::vector<uint8_t>& original, const std::vector<uint8_t>& modified) {
    Encoded result;
    // findChanges reads as many bytes from modified as original holds, so a shorter modified has
    // to be turned away first.
    if (modified.size() < original.size()) {
        result.status = Encoded::Status::Shorter;
        return result;
    }
    Changes changes = findChanges(original, modified);
    if (changes.unreachable != 0) {
        result.status = Encoded::Status::Unreachable;
        result.unreachable = changes.unreachable;
        return result;
    }
    result.patch = emitPatch(modified, planSegments(original, modified, changes.spans));
    return result;
}

}  // namespace mkselfpatch
