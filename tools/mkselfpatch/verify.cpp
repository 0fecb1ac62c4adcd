#include "tools/mkselfpatch/verify.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "patch/apply.h"
#include "patch/container.h"
#include "patch/truncation.h"
#include "tools/mkselfpatch/text.h"

namespace mkselfpatch {

namespace {
struct Counter final : patch::RecordSink {
    uint32_t records = 0;
    bool record(uint32_t number, const patch::Record&) override {
        records = number;
        return true;
    }
};
}  // namespace

bool verifyPatch(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& original,
                 const std::vector<uint8_t>& modified, std::string& problem) {
    if (patch.size() < patch::headerSize || !patch::isHeader(patch.data())) {
        problem = "the patch does not begin with \"PATCH\"";
        return false;
    }
    patch::RecordReader reader(patch.data() + patch::headerSize, patch.size() - patch::headerSize);
    std::vector<uint8_t> target = original;
    patch::MemoryTarget applied(target);
    Counter counter;
    if (!patch::applyRecords(reader, applied, &counter).ok()) {
        problem = "the record stream ends after " + std::to_string(counter.records) + " records, before \"EOF\"";
        return false;
    }
    const size_t end = reader.position() + patch::headerSize;
    const std::optional<uint32_t> truncation = patch::truncationAfterEnd(patch.data() + end, patch.size() - end);
    if (end + (truncation ? patch::truncationSize : 0) != patch.size()) {
        problem = "bytes follow \"EOF\"";
        return false;
    }
    if (truncation && target.size() > *truncation) target.resize(*truncation);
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
