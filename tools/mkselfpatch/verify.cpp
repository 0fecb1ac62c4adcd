#include "tools/mkselfpatch/verify.h"

#include <algorithm>
#include <cstring>

#include "patch/ips.h"
#include "tools/mkselfpatch/text.h"

namespace mkselfpatch {

bool verifyPatch(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& original,
                 const std::vector<uint8_t>& modified, std::string& problem) {
    static const char header[] = "PATCH";
    if (patch.size() < 5 || std::memcmp(patch.data(), header, 5) != 0) {
        problem = "the patch does not begin with \"PATCH\"";
        return false;
    }
    patch::MemorySource source(patch.data() + 5, patch.size() - 5);
    std::vector<uint8_t> target = original;
    patch::Record record;
    patch::Next next;
    size_t count = 0;
    while ((next = patch::readRecord(source, record)) == patch::Next::Record) {
        ++count;
        size_t end = size_t{record.offset} + record.length();
        if (target.size() < end) target.resize(end);  // growth reads as zeros
        uint8_t* at = target.data() + record.offset;
        if (record.isRle()) {
            std::fill(at, at + record.runLength, record.fill);
        } else if (source.read(at, record.size) != record.size) {
            next = patch::Next::Truncated;
            break;
        }
    }
    if (next != patch::Next::End) {
        problem = "the record stream ends after " + std::to_string(count) + " records, before \"EOF\"";
        return false;
    }
    if (source.position() + 5 != patch.size()) {
        problem = "bytes follow \"EOF\"";
        return false;
    }
    if (target.size() != modified.size()) {
        problem = "applied to ORIGINAL it gives " + std::to_string(target.size()) +
                  " bytes instead of " + std::to_string(modified.size());
        return false;
    }
    if (!target.empty() && std::memcmp(target.data(), modified.data(), target.size()) != 0) {
        auto mismatch = std::mismatch(target.begin(), target.end(), modified.begin());
        problem = "applied to ORIGINAL it differs from MODIFIED at position " +
                  hex(static_cast<uint64_t>(mismatch.first - target.begin()));
        return false;
    }
    return true;
}

}  // namespace mkselfpatch
