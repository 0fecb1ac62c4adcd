#include "patch/bps_memory.h"

#include <cstring>

#include "patch/bps_input.h"
#include "patch/bps_reader.h"
#include "patch/crc32.h"

namespace patch {

const char bpsWrongSourceText[] = "The source is not the file the BPS patch was made for";
const char bpsWrongResultText[] = "The result does not match the BPS patch's target CRC-32";

Status applyBpsInMemory(const uint8_t* source, size_t sourceSize, const uint8_t* patch, size_t patchSize,
                        const std::string& patchName, std::vector<uint8_t>& target) {
    target.clear();
    BpsInput input(patch, patchSize, patchName);
    BpsReader reader(input);
    Status status = reader.start();
    if (!status.ok()) return status;
    const BpsHeader& header = reader.header();
    if (header.sourceSize != sourceSize || crc32(0, source, sourceSize) != header.sourceCrc)
        return failure({FileAction::Read, patchName, bpsWrongSourceText});
    if (header.targetSize > target.max_size() / 2) return failure(noMemory(FileAction::Read, patchName));
    target.resize(static_cast<size_t>(header.targetSize));
    uint8_t* out = target.data();

    BpsAction action;
    while (reader.next(action, status)) {
        uint8_t* to = out + action.to;
        const size_t length = static_cast<size_t>(action.length);
        switch (action.kind) {
            case BpsKind::SourceRead:
            case BpsKind::SourceCopy: std::memcpy(to, source + action.from, length); break;
            case BpsKind::TargetRead:
                for (uint64_t left = action.length; left > 0;) {
                    uint64_t n = left;
                    const uint8_t* data = reader.data(n, status);
                    if (data == nullptr) return status;
                    std::memcpy(to, data, static_cast<size_t>(n));
                    to += n;
                    left -= n;
                }
                break;
            case BpsKind::TargetCopy: {
                // Byte by byte where the copy reads what it writes itself.
                const uint8_t* from = out + action.from;
                if (action.from + action.length <= action.to)
                    std::memcpy(to, from, length);
                else
                    for (size_t i = 0; i < length; ++i) to[i] = from[i];
                break;
            }
        }
    }
    if (!status.ok()) return status;
    if (crc32(0, out, target.size()) != header.targetCrc) return failure({FileAction::Read, patchName, bpsWrongResultText});
    return {};
}

}  // namespace patch
