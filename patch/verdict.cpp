#include "patch/verdict.h"

#include "patch/backup_path.h"
#include "patch/file_sum.h"
#include "platform/file.h"

namespace patch {
namespace {

using Kind = Verdict::Kind;

// Judges a file without looking at its backup.
Status judgeFile(const std::string& path, const CheckData& check, Verdict& verdict) {
    platform::File file;
    FileSum sum;
    Status status = openForSum(path, file, sum.size);
    if (!status.ok()) return status;
    const FileSum& original = check.original;
    const FileSum& modified = check.modified;
    const std::optional<AfterHeader>& dump = check.afterHeader;
    const uint64_t header = copierHeaderSize;
    // The CRC-32 past a header is needed only where the size allows a header that counts.
    const bool withHeader = sum.size == original.size + header || sum.size == modified.size + header ||
                            (dump && (sum.size == original.size || sum.size == modified.size));
    uint32_t afterHeader = 0;
    if (!(status = crcOfFile(file, path, sum.size, sum.crc, withHeader ? &afterHeader : nullptr)).ok()) return status;
    verdict.size = sum.size;
    verdict.crc = sum.crc;
    // ORIGINAL first: a patch that changes nothing would otherwise call the right file patched.
    if (sum == original) verdict.kind = Kind::Original;
    else if (sum == modified) verdict.kind = Kind::Patched;
    else if (withHeader && sum.size == original.size + header && afterHeader == original.crc)
        verdict.kind = Kind::OriginalAfterHeader;
    else if (withHeader && sum.size == modified.size + header && afterHeader == modified.crc)
        verdict.kind = Kind::PatchedAfterHeader;
    else if (dump && sum.size == original.size && afterHeader == dump->original)
        verdict.kind = Kind::OriginalOtherHeader;
    else if (dump && sum.size == modified.size && afterHeader == dump->modified)
        verdict.kind = Kind::PatchedOtherHeader;
    else if (dump && sum.size + header == original.size && sum.crc == dump->original)
        verdict.kind = Kind::OriginalWithoutHeader;
    else if (dump && sum.size + header == modified.size && sum.crc == dump->modified)
        verdict.kind = Kind::PatchedWithoutHeader;
    else verdict.kind = Kind::Other;
    return {};
}

}  // namespace

Status judgeTarget(const std::string& targetPath, const std::optional<CheckData>& check, Verdict& verdict) {
    verdict = {};
    if (!check) return {};
    Status status = judgeFile(targetPath, *check, verdict);
    if (!status.ok() || verdict.kind != Kind::Patched) return status;
    // A backup that cannot be read is no way back.
    const std::string backup = backupPathOf(targetPath);
    Verdict ofBackup;
    if (platform::isRegularFile(backup.c_str()) && judgeFile(backup, *check, ofBackup).ok() &&
        ofBackup.kind == Kind::Original)
        verdict.kind = Kind::Restorable;
    return {};
}

int64_t headerShift(Verdict::Kind kind) {
    switch (kind) {
    case Kind::OriginalAfterHeader:
    case Kind::PatchedAfterHeader: return static_cast<int64_t>(copierHeaderSize);
    case Kind::OriginalWithoutHeader:
    case Kind::PatchedWithoutHeader: return -static_cast<int64_t>(copierHeaderSize);
    default: return 0;
    }
}

FileSum afterHeaderOf(const CheckData& check) {
    const uint64_t size = check.modified.size;
    return {size > copierHeaderSize ? size - copierHeaderSize : 0, check.afterHeader ? check.afterHeader->modified : 0};
}

}  // namespace patch
