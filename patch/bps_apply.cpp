#include "patch/bps_apply.h"

#include <cstring>

#include "patch/block_cache.h"
#include "patch/bps_memory.h"
#include "patch/bps_reader.h"
#include "patch/replacement.h"
#include "patch/result_writer.h"

namespace patch {

namespace {

constexpr uint32_t sourceBlocks = 16;

bool tell(BpsSink* sink, const BpsReader& reader, const BpsAction& action, const BpsInput& input, Status& status) {
    if (sink == nullptr || sink->action(reader.count(), action)) return true;
    status = failure(noMemory(FileAction::Read, input.name()));
    return false;
}

// Where an action's bytes come from in the files: the patch's positions count from `kept` on in
// both the original and the result, and the original ends at `end`.
struct Placement {
    uint64_t kept;
    uint64_t end;
};

// Writes the bytes of one action at the end of the result.
bool write(const BpsAction& action, BpsReader& reader, BlockCache& source, ResultWriter& result,
           const Placement& placement, Status& status) {
    const uint64_t kept = placement.kept;
    if (action.kind == BpsKind::TargetCopy) {
        if (result.copy(kept + action.from, action.length)) return true;
        status = failure(result.error);
        return false;
    }
    uint64_t from = kept + action.from;
    for (uint64_t left = action.length; left > 0;) {
        uint64_t n = left;
        uint8_t* to = result.room(n);
        if (to == nullptr) {
            status = failure(result.error);
            return false;
        }
        if (action.kind == BpsKind::TargetRead) {
            const uint8_t* data = reader.data(n);
            if (data == nullptr) {
                status = reader.status();
                return false;
            }
            std::memcpy(to, data, static_cast<size_t>(n));
        } else if (!source.read(from, to, n, placement.end)) {
            status = failure(source.error);
            return false;
        }
        result.commit(n);
        from += n;
        left -= n;
    }
    return true;
}

}  // namespace

Status checkBps(BpsInput& input, BpsSink* sink, BpsHeader& header) {
    BpsReader reader(input);
    if (!reader.start()) return reader.status();
    header = reader.header();
    BpsAction action;
    Status status;
    while (reader.next(action))
        if (!tell(sink, reader, action, input, status)) return status;
    return reader.status();
}

Status writeBpsResult(BpsInput& input, const std::string& targetPath, BpsSink* sink, Replacement& result,
                      uint64_t kept) {
    BpsReader reader(input);
    if (!reader.start()) return reader.status();
    const BpsHeader& header = reader.header();

    platform::File original;
    if (!original.open(targetPath.c_str(), platform::File::Mode::ReadShared))
        return failure(systemError(FileAction::Open, targetPath));
    const int64_t size = original.size();
    if (size < 0) return failure(systemError(FileAction::Read, targetPath));
    if (static_cast<uint64_t>(size) < kept || static_cast<uint64_t>(size) - kept != header.sourceSize)
        return failure({FileAction::Read, targetPath, bpsWrongSourceText});

    const std::string& temporary = result.temporaryPath();
    platform::File file;
    if (!file.create(temporary.c_str())) return failure(systemError(FileAction::Create, temporary));
    BlockCache source(original, targetPath, sourceBlocks);
    ResultWriter writer(file, temporary, kept);

    // The kept bytes go first, as they are, written as a read of the original's start; then the
    // patch's actions, whose positions count from their end.
    Placement at{0, static_cast<uint64_t>(size)};
    BpsAction action{BpsKind::SourceRead, kept, 0, 0};
    Status status;
    do {
        if (!write(action, reader, source, writer, at, status)) return status;
        at.kept = kept;
    } while (reader.next(action) && tell(sink, reader, action, input, status));
    if (!status.ok() || !(status = reader.status()).ok()) return status;
    if (!writer.finish()) return failure(writer.error);
    if (writer.crc() != header.targetCrc) return failure({FileAction::Read, input.name(), bpsWrongResultText});
    if (!file.close()) return failure(systemError(FileAction::Close, temporary));
    if (!original.close()) return failure(systemError(FileAction::Close, targetPath));
    return {};
}

Status applyBps(BpsInput& input, const std::string& targetPath, const std::string& backupPath, BpsSink* sink) {
    Replacement result(targetPath);
    Status status = writeBpsResult(input, targetPath, sink, result);
    if (!status.ok()) return status;
    return result.replaceTarget(backupPath);
}

}  // namespace patch
