#include "patch/verdict.h"

#include "patch/file_sum.h"
#include "platform/file.h"

namespace patch {

// The CRC is read only when the size already matches, so any other file costs one size query.
Status judgeTarget(const std::string& targetPath, const std::optional<CheckData>& check, Verdict& verdict) {
    verdict = {};
    if (!check) return {};
    platform::File file;
    FileSum sum;
    Status status = openForSum(targetPath, file, sum.size);
    if (!status.ok()) return status;
    verdict.size = sum.size;
    verdict.kind = Verdict::Kind::Other;
    if (sum.size != check->original.size && sum.size != check->modified.size) return {};
    if (!(status = crcOfFile(file, targetPath, sum.size, sum.crc)).ok()) return status;
    // ORIGINAL first: a patch that changes nothing would otherwise call the right file patched.
    if (sum == check->original) verdict.kind = Verdict::Kind::Original;
    else if (sum == check->modified) verdict.kind = Verdict::Kind::Patched;
    return {};
}

}  // namespace patch
