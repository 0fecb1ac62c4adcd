#include "patch/bps_engine.h"

#include "patch/engine.h"

namespace patch {

namespace {

Status locateBps(const std::string& containerPath, Patch& patch) {
    Status status = locatePatch(containerPath, patch);
    if (status.ok() && patch.format != PatchFormat::Bps) return {Status::Kind::WrongHeader, {}};
    return status;
}

}  // namespace

Status patchFormatOf(const std::string& containerPath, PatchFormat& format) {
    Patch patch;
    Status status = locatePatch(containerPath, patch);
    if (!status.ok()) return status;
    format = patch.format;
    return closeFile(patch.container);
}

Status checkBpsPatch(const std::string& containerPath, BpsSink* sink, BpsHeader& header) {
    Patch patch;
    Status status = locateBps(containerPath, patch);
    if (!status.ok()) return status;
    BpsInput input(patch.container.file, patch.container.path, patch.firstRecord, patch.end);
    if (!(status = checkBps(input, sink, header)).ok()) return status;
    return closeFile(patch.container);
}

Status listBpsPatch(const std::string& containerPath, const std::string& targetPath, BpsSink* sink,
                    BpsHeader& header) {
    NamedFile target;
    Status status = openFile(targetPath, platform::File::Mode::ReadWriteShared, target);
    if (!status.ok()) return status;
    if (!(status = checkBpsPatch(containerPath, sink, header)).ok()) return status;
    return closeFile(target);
}

Status writeBpsPatchResult(const std::string& containerPath, const std::string& targetPath, BpsSink* sink,
                           Replacement& result, uint64_t kept) {
    Patch patch;
    Status status = locateBps(containerPath, patch);
    if (!status.ok()) return status;
    BpsInput input(patch.container.file, patch.container.path, patch.firstRecord, patch.end);
    if (!(status = writeBpsResult(input, targetPath, sink, result, kept)).ok()) return status;
    return closeFile(patch.container);
}

Status applyBpsPatch(const std::string& containerPath, const std::string& targetPath, const std::string& backupPath,
                     BpsSink* sink) {
    Patch patch;
    Status status = locateBps(containerPath, patch);
    if (!status.ok()) return status;
    BpsInput input(patch.container.file, patch.container.path, patch.firstRecord, patch.end);
    if (!(status = applyBps(input, targetPath, backupPath, sink)).ok()) return status;
    return closeFile(patch.container);
}

}  // namespace patch
