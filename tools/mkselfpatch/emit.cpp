#include "tools/mkselfpatch/emit.h"

#include <algorithm>

#include "patch/container.h"
#include "patch/ips.h"
#include "patch/ips_writer.h"

namespace mkselfpatch {

Patch emitPatch(const std::vector<uint8_t>& modified, const std::vector<Segment>& segments) {
    Patch patch;
    size_t size = patch::headerSize + patch::endSize;
    for (const Segment& s : segments) size += s.run ? patch::runRecordSize : patch::dataHeadSize + (s.end - s.start);
    patch.bytes.reserve(size);
    patch::appendHeader(patch.bytes);

    std::vector<uint32_t> cuts;  // record starts of one segment, last first
    for (const Segment& s : segments) {
        cuts.clear();
        for (uint32_t end = s.end; end > s.start;) {
            uint32_t start = end - std::min(end - s.start, patch::maxLength);
            if (start == patch::endOffset) ++start;  // planning keeps segments from starting there
            cuts.push_back(start);
            end = start;
        }
        for (size_t i = cuts.size(); i-- > 0;) {
            const uint32_t start = cuts[i], end = i == 0 ? s.end : cuts[i - 1];
            // A record the format refused would be missing from the patch, which the self-check
            // then reports; planning keeps every record within the format.
            const bool added = s.run ? patch::appendRun(patch.bytes, start, end - start, s.fill)
                                     : patch::appendData(patch.bytes, start, modified.data() + start, end - start);
            patch.records += added;
        }
    }
    patch::appendEnd(patch.bytes);
    return patch;
}

}  // namespace mkselfpatch
