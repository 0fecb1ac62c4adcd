#include "patch/engine.h"

#include <cstring>
#include <memory>
#include <new>

#include "patch/container.h"
#include "patch/target_writer.h"

namespace patch {

namespace {

constexpr uint32_t searchBlock = 1u << 16;

Status systemFailure(FileAction action, const std::string& path) {
    return failure(systemError(action, path));
}

}  // namespace

Status openFile(const std::string& path, platform::File::Mode mode, NamedFile& file) {
    file.path = path;
    if (!file.file.open(path.c_str(), mode))
        return systemFailure(FileAction::Open, path);
    return {};
}

Status closeFile(NamedFile& file) {
    if (!file.file.close()) return systemFailure(FileAction::Close, file.path);
    return {};
}

Status locatePatch(const std::string& containerPath, Patch& patch) {
    Status status = openFile(containerPath, platform::File::Mode::ReadFullyShared, patch.container);
    if (!status.ok()) return status;
    platform::File& file = patch.container.file;

    // Blocks keep the last eight bytes of the one before, so a marker across two blocks is seen.
    std::unique_ptr<uint8_t[]> window(new (std::nothrow) uint8_t[markerSize - 1 + searchBlock]);
    if (!window) return failure(noMemory(FileAction::Read, containerPath));
    int64_t windowStart = 0;  // file position of window[0]
    size_t held = 0;
    int64_t marker = -1;
    while (marker < 0) {
        int64_t got = file.read(window.get() + held, searchBlock);
        if (got < 0) return systemFailure(FileAction::Read, containerPath);
        if (got == 0) return failure({FileAction::Read, containerPath, "No patch was found in the file"});
        held += static_cast<size_t>(got);
        // A plain IPS file (what mkselfpatch --ips-only writes, say) is its own patch: its
        // "PATCH" stands where a marker's would, whose four zero bytes lie before the file.
        if (windowStart == 0 && held >= headerSize && isHeader(window.get())) {
            marker = -4;
            break;
        }
        int64_t found = findMarker(window.get(), held);
        if (found >= 0) {
            marker = windowStart + found;
            break;
        }
        size_t keep = held < markerSize - 1 ? held : markerSize - 1;
        std::memmove(window.get(), window.get() + held - keep, keep);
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
    RecordReader reader(patch.container.file, patch.container.path, patch.firstRecord);
    Status status = checkRecords(reader, sink);
    if (status.ok()) patch.end = patch.firstRecord + static_cast<int64_t>(reader.position());
    return status;
}

Status readCheckData(Patch& patch, std::optional<CheckData>& check) {
    check.reset();
    if (patch.end < 0) return {};
    platform::File& file = patch.container.file;
    if (!file.seek(patch.end)) return systemFailure(FileAction::Position, patch.container.path);
    uint8_t block[checkDataSize];
    const int64_t got = file.read(block, checkDataSize);
    if (got < 0) return systemFailure(FileAction::Read, patch.container.path);
    CheckData data;
    if (decodeCheckData(block, static_cast<size_t>(got), data)) check = data;
    return {};
}

Status checkPatchAndTarget(const std::string& containerPath, const std::string& targetPath, RecordSink* sink,
                           std::optional<CheckData>* check) {
    Patch patch;
    Status status = locatePatch(containerPath, patch);
    if (!status.ok()) return status;
    NamedFile target;
    if (!(status = openFile(targetPath, platform::File::Mode::ReadWriteShared, target)).ok()) return status;
    if (!(status = listRecords(patch, sink)).ok()) return status;
    if (check && !(status = readCheckData(patch, *check)).ok()) return status;
    if (!(status = closeFile(patch.container)).ok()) return status;
    return closeFile(target);
}

Status applyPatch(const std::string& containerPath, const std::string& targetPath, RecordSink* sink) {
    Patch patch;
    Status status = locatePatch(containerPath, patch);
    if (!status.ok()) return status;
    NamedFile target;
    if (!(status = openFile(targetPath, platform::File::Mode::ReadWriteShared, target)).ok()) return status;
    RecordReader reader(patch.container.file, patch.container.path, patch.firstRecord);
    TargetWriter writer(target.file, target.path);
    if (!(status = applyRecords(reader, writer, sink)).ok()) return status;
    if (!(status = closeFile(patch.container)).ok()) return status;
    return closeFile(target);
}

}  // namespace patch
