#include "patch/engine.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "patch/bps.h"
#include "patch/container.h"
#include "patch/target_writer.h"
#include "patch/truncation.h"

namespace patch {

namespace {

constexpr uint32_t searchBlock = 1u << 16;

// Call it straight after the failed platform call, because systemError asks for the last error
// code only then.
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

    // A plain BPS file is its own patch, from its first byte to its end.
    uint8_t lead[bpsHeaderSize];
    const int64_t leadRead = file.read(lead, bpsHeaderSize);
    if (leadRead < 0) return systemFailure(FileAction::Read, containerPath);
    if (leadRead == static_cast<int64_t>(bpsHeaderSize) && isBpsHeader(lead)) {
        patch.format = PatchFormat::Bps;
        patch.firstRecord = 0;
        patch.end = file.size();
        if (patch.end < 0) return systemFailure(FileAction::Read, containerPath);
        return {};
    }
    if (!file.seek(0)) return systemFailure(FileAction::Position, containerPath);

    // Blocks keep the last eight bytes of the one before, so a marker across two blocks is seen.
    std::unique_ptr<uint8_t[]> window(new (std::nothrow) uint8_t[markerSize - 1 + searchBlock]);
    if (!window) return failure(noMemory(FileAction::Read, containerPath));
    int64_t windowStart = 0;  // file position of window[0]
    size_t held = 0;
    int64_t marker = -1;
    PatchFormat format = PatchFormat::Ips;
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
        int64_t found = findMarker(window.get(), held, &format);
        if (found >= 0) {
            marker = windowStart + found;
            break;
        }
        size_t keep = held < markerSize - 1 ? held : markerSize - 1;
        std::memmove(window.get(), window.get() + held - keep, keep);
        windowStart += static_cast<int64_t>(held - keep);
        held = keep;
    }

    // The header check reads the bytes after the four zero bytes again, from the file.
    const int64_t start = marker + static_cast<int64_t>(markerZeros);
    if (!file.seek(start)) return systemFailure(FileAction::Position, containerPath);
    const size_t size = format == PatchFormat::Ips ? headerSize : bpsHeaderSize;
    uint8_t header[headerSize];
    int64_t got = file.read(header, static_cast<uint32_t>(size));
    if (got < 0) return systemFailure(FileAction::Read, containerPath);
    if (got != static_cast<int64_t>(size) || !(format == PatchFormat::Ips ? isHeader(header) : isBpsHeader(header)))
        return {Status::Kind::WrongHeader, {}};
    patch.format = format;
    if (format == PatchFormat::Ips) {
        patch.firstRecord = start + static_cast<int64_t>(headerSize);
        return {};
    }
    patch.firstRecord = start;
    patch.end = file.size();
    if (patch.end < 0) return systemFailure(FileAction::Read, containerPath);
    return {};
}

Status listRecords(Patch& patch, RecordSink* sink) {
    RecordReader reader(patch.container.file, patch.container.path, patch.firstRecord);
    Status status = checkRecords(reader, sink);
    // position() counts the stream through "EOF": with firstRecord 109 and no records it is 3, so
    // end is 112. On failure end stays as it was.
    if (status.ok()) patch.end = patch.firstRecord + static_cast<int64_t>(reader.position());
    return status;
}

namespace {

// What follows "EOF": enough bytes for the truncation size and a check data block, and one more
// to tell whether the patch ends after them.
constexpr size_t trailerSize = truncationSize + headeredCheckDataSize + 1;

// Reads what follows "EOF" into `bytes`; `got` is how many bytes there were.
Status readTrailer(Patch& patch, uint8_t (&bytes)[trailerSize], size_t& got) {
    got = 0;
    if (patch.end < 0) return {};
    platform::File& file = patch.container.file;
    if (!file.seek(patch.end)) return systemFailure(FileAction::Position, patch.container.path);
    const int64_t n = file.read(bytes, trailerSize);
    if (n < 0) return systemFailure(FileAction::Read, patch.container.path);
    got = static_cast<size_t>(n);
    return {};
}

// Passes each record on to `next` (if any) and keeps the lowest position that one writes.
struct LowestWrite final : RecordSink {
    RecordSink* next = nullptr;
    int64_t lowest = INT64_MAX;
    bool record(uint32_t number, const Record& record) override {
        if (record.length() != 0 && record.offset < lowest) lowest = record.offset;
        return !next || next->record(number, record);
    }
    std::string stopReason() const override { return next ? next->stopReason() : std::string(); }
};

}  // namespace

const char changesHeaderText[] =
    "The patch changes the 512-byte copier header of the file it was made for, which this file lacks";

Status readCheckData(Patch& patch, std::optional<CheckData>& check) {
    check.reset();
    uint8_t bytes[trailerSize];
    size_t got = 0;
    Status status = readTrailer(patch, bytes, got);
    if (!status.ok()) return status;
    CheckData data;
    if (decodeCheckData(bytes, got, data) ||
        (truncationAfterEnd(bytes, got) && decodeCheckData(bytes + truncationSize, got - truncationSize, data)))
        check = data;
    return {};
}

Status readTruncation(Patch& patch, std::optional<uint32_t>& truncation) {
    uint8_t bytes[trailerSize];
    size_t got = 0;
    Status status = readTrailer(patch, bytes, got);
    if (status.ok()) truncation = truncationAfterEnd(bytes, got);
    return status;
}

Status checkPatchAndTarget(const std::string& containerPath, const std::string& targetPath, RecordSink* sink,
                           std::optional<CheckData>* check) {
    Patch patch;
    Status status = locatePatch(containerPath, patch);
    if (!status.ok()) return status;
    if (patch.format != PatchFormat::Ips) return {Status::Kind::WrongHeader, {}};
    NamedFile target;
    if (!(status = openFile(targetPath, platform::File::Mode::ReadWriteShared, target)).ok()) return status;
    if (!(status = listRecords(patch, sink)).ok()) return status;
    if (check && !(status = readCheckData(patch, *check)).ok()) return status;
    if (!(status = closeFile(patch.container)).ok()) return status;
    return closeFile(target);
}

Status applyPatch(const std::string& containerPath, const std::string& targetPath, RecordSink* sink, int64_t shift) {
    Patch patch;
    Status status = locatePatch(containerPath, patch);
    if (!status.ok()) return status;
    if (patch.format != PatchFormat::Ips) return {Status::Kind::WrongHeader, {}};
    NamedFile target;
    if (!(status = openFile(targetPath, platform::File::Mode::ReadWriteShared, target)).ok()) return status;
    RecordReader reader(patch.container.file, patch.container.path, patch.firstRecord);
    LowestWrite lowest;
    lowest.next = sink;
    if (!(status = checkRecords(reader, shift < 0 ? &lowest : sink)).ok()) return status;
    patch.end = patch.firstRecord + static_cast<int64_t>(reader.position());
    std::optional<uint32_t> truncation;
    if (!(status = readTruncation(patch, truncation)).ok()) return status;
    if (shift < 0 && (lowest.lowest < -shift || (truncation && *truncation < -shift)))
        return failure({FileAction::Write, target.path, changesHeaderText});
    TargetWriter writer(target.file, target.path);
    if (!(status = writeRecords(reader, writer, shift)).ok()) return status;
    if (truncation) {
        const int64_t cut = *truncation + shift;
        const int64_t size = target.file.size();
        if (size < 0) return systemFailure(FileAction::Read, target.path);
        if (size > cut && !target.file.truncate(cut)) return systemFailure(FileAction::Write, target.path);
    }
    if (!(status = closeFile(patch.container)).ok()) return status;
    return closeFile(target);
}

}  // namespace patch
