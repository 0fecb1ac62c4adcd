#include "patch/engine.h"

#include <cstring>
#include <vector>

#include "patch/container.h"
#include "patch/target_writer.h"

namespace patch {

namespace {

constexpr uint32_t searchBlock = 1u << 16;

Status failure(FileError error) { return {Status::Kind::FileError, std::move(error)}; }

Status systemFailure(FileAction action, const std::string& path) {
    return failure(systemError(action, path));
}

// A read that failed (the system's reason) or came up short (the patch is cut).
Status readFailure(Next next, const std::string& path) {
    if (next == Next::Failed) return systemFailure(FileAction::Read, path);
    return failure({FileAction::Read, path, "The file ends in the middle of the patch"});
}

// Positions the container on its first record.
Status rewind(Patch& patch) {
    if (!patch.container.file.seek(patch.firstRecord))
        return systemFailure(FileAction::Position, patch.container.path);
    return {};
}

// Copies a data record's bytes from the patch into the target writer.
Status copyData(ByteSource& source, const Record& record, TargetWriter& writer, const std::string& path) {
    uint8_t* space = nullptr;
    if (!writer.reserve(record.offset, record.size, &space)) return failure(writer.error);
    int64_t got = source.read(space, record.size);
    if (got == record.size) {
        writer.commit(record.size);
        return {};
    }
    // The patch changed since it was checked: keep what arrived, as a byte-wise copy would.
    Status status = readFailure(got < 0 ? Next::Failed : Next::Truncated, path);
    if (got > 0) writer.commit(static_cast<uint32_t>(got));
    writer.flush();
    return status;
}

Status fill(const Record& record, TargetWriter& writer) {
    uint8_t* space = nullptr;
    if (!writer.reserve(record.offset, record.runLength, &space)) return failure(writer.error);
    std::memset(space, record.fill, record.runLength);
    writer.commit(record.runLength);
    return {};
}

}  // namespace

Status openFile(const std::string& path, NamedFile& file) {
    file.path = path;
    if (!file.file.open(path.c_str(), platform::File::Mode::ReadWriteShared))
        return systemFailure(FileAction::Open, path);
    return {};
}

Status closeFile(NamedFile& file) {
    if (!file.file.close()) return systemFailure(FileAction::Close, file.path);
    return {};
}

Status locatePatch(const std::string& containerPath, Patch& patch) {
    Status status = openFile(containerPath, patch.container);
    if (!status.ok()) return status;
    platform::File& file = patch.container.file;

    // Blocks keep the last eight bytes of the one before, so a marker across two blocks is seen.
    std::vector<uint8_t> window(markerSize - 1 + searchBlock);
    int64_t windowStart = 0;  // file position of window[0]
    size_t held = 0;
    int64_t marker = -1;
    while (marker < 0) {
        int64_t got = file.read(window.data() + held, searchBlock);
        if (got < 0) return systemFailure(FileAction::Read, containerPath);
        if (got == 0) return failure({FileAction::Read, containerPath, "No patch was found in the file"});
        held += static_cast<size_t>(got);
        int64_t found = findMarker(window.data(), held);
        if (found >= 0) {
            marker = windowStart + found;
            break;
        }
        size_t keep = held < markerSize - 1 ? held : markerSize - 1;
        std::memmove(window.data(), window.data() + held - keep, keep);
        windowStart += static_cast<int64_t>(held - keep);
        held = keep;
    }

    // The header check reads the five bytes after the four zero bytes again, from the file.
    if (!file.seek(marker + 4)) return systemFailure(FileAction::Position, containerPath);
    uint8_t header[headerSize];
    int64_t got = file.read(header, headerSize);
    if (got < 0) return systemFailure(FileAction::Read, containerPath);
    if (got != static_cast<int64_t>(headerSize) || !isHeader(header)) return {Status::Kind::WrongHeader, {}};
    patch.firstRecord = marker + static_cast<int64_t>(markerSize);
    return {};
}

Status listRecords(Patch& patch, RecordSink* sink) {
    Status status = rewind(patch);
    if (!status.ok()) return status;
    FileSource source(patch.container.file);
    Record record;
    Next next;
    for (uint32_t number = 1; (next = readRecord(source, record)) == Next::Record; ++number) {
        if (sink) sink->record(number, record);
        if (!record.isRle() && !source.skip(record.size))
            return systemFailure(FileAction::Position, patch.container.path);
    }
    if (next != Next::End) return readFailure(next, patch.container.path);
    return {};
}

Status applyRecords(Patch& patch, NamedFile& target, RecordSink* sink) {
    Status status = listRecords(patch, sink);
    if (!status.ok()) return status;
    if (!(status = rewind(patch)).ok()) return status;

    FileSource source(patch.container.file);
    TargetWriter writer(target.file, target.path);
    Record record;
    Next next;
    while ((next = readRecord(source, record)) == Next::Record) {
        if (record.length() == 0) continue;  // an empty run writes nothing
        status = record.isRle() ? fill(record, writer)
                                : copyData(source, record, writer, patch.container.path);
        if (!status.ok()) return status;
    }
    if (next != Next::End) {
        writer.flush();
        return readFailure(next, patch.container.path);
    }
    if (!writer.flush()) return failure(writer.error);
    return {};
}

Status listPatch(const std::string& containerPath, const std::string& targetPath, RecordSink* sink) {
    Patch patch;
    Status status = locatePatch(containerPath, patch);
    if (!status.ok()) return status;
    NamedFile target;
    if (!(status = openFile(targetPath, target)).ok()) return status;
    if (!(status = listRecords(patch, sink)).ok()) return status;
    if (!(status = closeFile(patch.container)).ok()) return status;
    return closeFile(target);
}

Status applyPatch(const std::string& containerPath, const std::string& targetPath, RecordSink* sink) {
    Patch patch;
    Status status = locatePatch(containerPath, patch);
    if (!status.ok()) return status;
    NamedFile target;
    if (!(status = openFile(targetPath, target)).ok()) return status;
    if (!(status = applyRecords(patch, target, sink)).ok()) return status;
    if (!(status = closeFile(patch.container)).ok()) return status;
    return closeFile(target);
}

}  // namespace patch
