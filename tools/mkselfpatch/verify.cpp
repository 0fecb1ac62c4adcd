#include "tools/mkselfpatch/verify.h"

#include <algorithm>
#include <cstring>

#include "patch/apply.h"
#include "patch/container.h"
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
    if (reader.position() + patch::headerSize != patch.size()) return patch::invalid("bytes follow \"EOF\"");
    records = counter.records;
    return {};
}

patch::Status verifyPatch(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& original,
                          const std::vector<uint8_t>& modified) {
    std::vector<uint8_t> target;
    size_t records = 0;
    if (const patch::Status applied = applyInMemory(patch, original, target, records); !applied.ok()) return applied;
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

}  // namespace mkselfpatch
