// The steps of patch/engine.h for a container holding a BPS patch: telling the kind of patch, and
// listing and applying a BPS patch (patch/bps_apply.h) where the container holds one.
#pragma once
#include <cstdint>
#include <string>

#include "patch/bps.h"
#include "patch/bps_apply.h"
#include "patch/container.h"
#include "patch/file_error.h"

namespace patch {

// Locates the container's patch and tells its kind, closing the container again.
Status patchFormatOf(const std::string& containerPath, PatchFormat& format);

// Locates the patch (WrongHeader where it is not BPS) and checks every action, telling `sink` (if
// any) about each; the header and footer go to `header`.
Status checkBpsPatch(const std::string& containerPath, BpsSink* sink, BpsHeader& header);

// "Select file": opens the target without writing it, then checks the patch (checkBpsPatch).
Status listBpsPatch(const std::string& containerPath, const std::string& targetPath, BpsSink* sink,
                    BpsHeader& header);

// "Patch!" where the result is first only written: locates the patch (WrongHeader where it is not
// BPS) and writes the result for the target at `result`'s temporary path (writeBpsResult, keeping
// the target's first `kept` bytes).
Status writeBpsPatchResult(const std::string& containerPath, const std::string& targetPath, BpsSink* sink,
                           Replacement& result, uint64_t kept = 0);

// "Patch!": locates the patch (WrongHeader where it is not BPS) and applies it to the target,
// keeping the original as `backupPath` unless that is empty.
Status applyBpsPatch(const std::string& containerPath, const std::string& targetPath, const std::string& backupPath,
                     BpsSink* sink);

}  // namespace patch
