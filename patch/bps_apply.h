// Listing and applying a BPS patch to a file. The patch reads the original anywhere while the
// result is written, so the result goes to a new file beside the target under the temporary name
// (patch/replacement.h), is checked against the patch's target CRC-32, and only then takes the
// target's place in one system operation; any failure before that leaves the target as it was and
// deletes the temporary file. Whatever the sizes, this holds about 3.5 MB: the patch's 256 KB
// window, 2 MB of the original in 16 blocks, and 1.2 MB of the result.
#pragma once
#include <cstdint>
#include <string>

#include "patch/bps.h"
#include "patch/bps_input.h"
#include "patch/file_error.h"
#include "patch/replacement.h"

namespace patch {

// Told about each action as a patch is walked, in order; `number` counts from 1.
class BpsSink {
public:
    // False when the sink could not have the memory to keep the action: the walk stops there and
    // the step fails with notEnoughMemoryText, naming the patch.
    virtual bool action(uint64_t number, const BpsAction& action) = 0;

protected:
    ~BpsSink() = default;
};

// Checks the whole patch without a source, telling `sink` (if any) about each action, and leaves
// what its header and footer say in `header`.
Status checkBps(BpsInput& input, BpsSink* sink, BpsHeader& header);

// Writes the result of applying the patch to the file at `targetPath` at the temporary path of
// `result` (made for that target) and checks it, telling `sink` (if any) about each action; the
// caller then puts it in the target's place with result.replaceTarget(), or lets `result` delete
// it. The target's first `kept` bytes (a copier header that the patch's file lacks) stay as they
// are before the result, and the patch applies to the rest, which must have the source size the
// patch names.
Status writeBpsResult(BpsInput& input, const std::string& targetPath, BpsSink* sink, Replacement& result,
                      uint64_t kept = 0);

// Applies the patch to the file at `targetPath`, which must have the source size the patch names,
// telling `sink` (if any) about each action. With a `backupPath`, the original is kept under that
// name (replacing a file there) rather than deleted.
Status applyBps(BpsInput& input, const std::string& targetPath, const std::string& backupPath, BpsSink* sink);

}  // namespace patch
