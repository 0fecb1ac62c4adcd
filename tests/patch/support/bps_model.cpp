#include "support/bps_model.h"

#include <zlib.h>

namespace testing_bps {

void addNumber(Bytes& out, uint64_t value) {
    for (;;) {
        const uint8_t low = value & 0x7F;
        value >>= 7;
        if (value == 0) {
            out.push_back(0x80 | low);
            return;
        }
        out.push_back(low);
        --value;
    }
}

void addLittle32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t zlibCrc(const Bytes& bytes) {
    return static_cast<uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

Bytes encodeActions(const std::vector<Action>& actions) {
    Bytes out;
    for (const Action& a : actions) {
        addNumber(out, (a.length - 1) << 2 | a.kind);
        if (a.kind == TargetRead) out.insert(out.end(), a.data.begin(), a.data.end());
        if (a.kind == SourceCopy || a.kind == TargetCopy)
            addNumber(out, a.move < 0 ? uint64_t(-a.move) << 1 | 1 : uint64_t(a.move) << 1);
    }
    return out;
}

Bytes patchBytes(uint64_t sourceSize, uint64_t targetSize, const Bytes& actions, uint32_t sourceCrc,
                 uint32_t targetCrc, const Bytes& metadata) {
    Bytes out{'B', 'P', 'S', '1'};
    addNumber(out, sourceSize);
    addNumber(out, targetSize);
    addNumber(out, metadata.size());
    out.insert(out.end(), metadata.begin(), metadata.end());
    out.insert(out.end(), actions.begin(), actions.end());
    addLittle32(out, sourceCrc);
    addLittle32(out, targetCrc);
    addLittle32(out, zlibCrc(out));
    return out;
}

Bytes patchFor(const Bytes& source, const std::vector<Action>& actions, const Bytes& metadata) {
    const Bytes target = applyModel(source, actions).value();
    return patchBytes(source.size(), target.size(), encodeActions(actions), zlibCrc(source), zlibCrc(target), metadata);
}

std::optional<Bytes> applyModel(const Bytes& source, const std::vector<Action>& actions) {
    Bytes target;
    int64_t sourceCursor = 0, targetCursor = 0;
    for (const Action& a : actions) {
        switch (a.kind) {
            case SourceRead:
                for (uint64_t i = 0; i < a.length; ++i) {
                    if (target.size() >= source.size()) return std::nullopt;
                    target.push_back(source[target.size()]);
                }
                break;
            case TargetRead: target.insert(target.end(), a.data.begin(), a.data.end()); break;
            case SourceCopy:
                sourceCursor += a.move;
                for (uint64_t i = 0; i < a.length; ++i, ++sourceCursor) {
                    if (sourceCursor < 0 || sourceCursor >= int64_t(source.size())) return std::nullopt;
                    target.push_back(source[sourceCursor]);
                }
                break;
            case TargetCopy:
                targetCursor += a.move;
                for (uint64_t i = 0; i < a.length; ++i, ++targetCursor) {
                    if (targetCursor < 0 || targetCursor >= int64_t(target.size())) return std::nullopt;
                    target.push_back(target[targetCursor]);
                }
                break;
        }
    }
    return target;
}

}  // namespace testing_bps
