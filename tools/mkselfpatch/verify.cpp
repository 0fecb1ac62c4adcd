#include "tools/mkselfpatch/verify.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "patch/apply.h"
#include "patch/bps_memory.h"
#include "patch/container.h"
#include "patch/truncation.h"
#include "tools/mkselfpatch/hex_position.h"

namespace mkselfpatch {

namespace {

struct Counter final : patch::RecordSink {
    uint32_t records = 0;
    bool record(uint32_t number, const patch::Record&) override {
        records = number;
        return true;
    }
};

// Fails as Invalid, naming the first difference, unless `target` is `modified`.
patch::Status sameAs(const std::vector<uint8_t>& target, const std::vector<uint8_t>& modified) {
    if (target.size() != modified.size())
        return patch::invalid("applied to ORIGINAL it gives " + std::to_string(target.size()) + " bytes instead of " +
                              std::to_string(modified.size()));
    if (!target.empty() && std::memcmp(target.data(), modified.data(), target.size()) != 0) {
        auto mismatch = std::mismatch(target.begin(), target.end(), modified.begin());
        return patch::invalid("applied to ORIGINAL it differs from MODIFIED at position " +
                              hex(static_cast<uint64_t>(mismatch.first - target.begin())));
    }
    return {};
}

}  // namespace

patch::Status applyInMemory(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& original,
                            std::vector<uint8_t>& result, size_t& records) {
    if (patch.size() < patch::headerSize || !patch::isHeader(patch.data()))
        return patch::invalid("the patch does not begin with \"PATCH\"");
    patch::RecordReader reader(patch.data() + patch::headerSize, patch.size() - patch::headerSize);
    result = original;
    patch::MemoryTarget applied(result);
    Counter counter;
    if (!patch::applyRecords(reader, applied, &counter).ok())
        return patch::invalid("the record stream ends after " + std::to_string(counter.records) +
                              " records, before \"EOF\"");
    const size_t end = reader.position() + patch::headerSize;
    const std::optional<uint32_t> truncation = patch::truncationAfterEnd(patch.data() + end, patch.size() - end);
    if (end + (truncation ? patch::truncationSize : 0) != patch.size()) return patch::invalid("bytes follow \"EOF\"");
    if (truncation && result.size() > *truncation) result.resize(*truncation);
    records = counter.records;
    return {};
}

patch::Status verifyPatch(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& original,
                          const std::vector<uint8_t>& modified) {
    std::vector<uint8_t> target;
    size_t records = 0;
    if (const patch::Status applied = applyInMemory(patch, original, target, records); !applied.ok()) return applied;
    return sameAs(target, modified);
}

patch::Status verifyBpsPatch(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& original,
                             const std::vector<uint8_t>& modified) {
    std::vector<uint8_t> target;
    patch::Status status =
        patch::applyBpsInMemory(original.data(), original.size(), patch.data(), patch.size(), "the patch", target);
    if (!status.ok())
        return patch::invalid(status.error.reason.empty() ? "the patch does not begin with \"BPS1\"" : status.error.reason);
    return sameAs(target, modified);
}

}  // namespace mkselfpatch
