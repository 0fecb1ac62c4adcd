#include "patch/verdict.h"

#include "patch/backup_path.h"
#include "patch/file_sum.h"
#include "platform/file.h"

namespace patch {
namespace {

using Kind = Verdict::Kind;

// A file the check data knows: its size, and its CRC-32 whole or from byte 512 on.
struct Known {
    uint64_t size;
    bool pastHeader;
    uint32_t crc;
    Kind kind;
};

// The files the check data knows, in this order: ORIGINAL first, since a patch that changes
// nothing would otherwise call the right file patched. The last four only for a headered
// ORIGINAL. Returns how many there are.
size_t knownFiles(const CheckData& check, Known (&known)[8]) {
    const FileSum& original = check.original;
    const FileSum& modified = check.modified;
    const uint64_t header = copierHeaderSize;
    const uint32_t dumpOriginal = check.afterHeader ? check.afterHeader->original : 0;
    const uint32_t dumpModified = check.afterHeader ? check.afterHeader->modified : 0;
    known[0] = {original.size, false, original.crc, Kind::Original};
    known[1] = {modified.size, false, modified.crc, Kind::Patched};
    known[2] = {original.size + header, true, original.crc, Kind::OriginalAfterHeader};
    known[3] = {modified.size + header, true, modified.crc, Kind::PatchedAfterHeader};
    known[4] = {original.size, true, dumpOriginal, Kind::OriginalOtherHeader};
    known[5] = {modified.size, true, dumpModified, Kind::PatchedOtherHeader};
    known[6] = {original.size - header, false, dumpOriginal, Kind::OriginalWithoutHeader};
    known[7] = {modified.size - header, false, dumpModified, Kind::PatchedWithoutHeader};
    return check.afterHeader ? 8 : 4;
}

// Judges a file without looking at its backup.
Status judgeFile(const std::string& path, const CheckData& check, Verdict& verdict) {
    platform::File file;
    FileSum sum;
    Status status = openForSum(path, file, sum.size);
    if (!status.ok()) return status;
    // The CRC-32 past a header is read only where a file of that size could have one that counts.
    uint32_t afterHeader = 0;
    const bool pastHeader = needsCrcPastHeader(check, sum.size);
    if (!(status = crcOfFile(file, path, sum.size, sum.crc, pastHeader ? &afterHeader : nullptr)).ok()) return status;
    verdict.size = sum.size;
    verdict.crc = sum.crc;
    verdict.kind = kindOfSums(check, sum, afterHeader);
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

bool knownSize(const CheckData& check, uint64_t size) {
    Known known[8];
    const size_t count = knownFiles(check, known);
    for (size_t i = 0; i < count; ++i)
        if (known[i].size == size) return true;
    return false;
}

bool needsCrcPastHeader(const CheckData& check, uint64_t size) {
    Known known[8];
    const size_t count = knownFiles(check, known);
    for (size_t i = 0; i < count; ++i)
        if (known[i].pastHeader && known[i].size == size) return true;
    return false;
}

Verdict::Kind kindOfSums(const CheckData& check, const FileSum& sum, uint32_t crcPastHeader) {
    Known known[8];
    const size_t count = knownFiles(check, known);
    for (size_t i = 0; i < count; ++i)
        if (known[i].size == sum.size && known[i].crc == (known[i].pastHeader ? crcPastHeader : sum.crc))
            return known[i].kind;
    return Kind::Other;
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

PatchPlan planFor(Verdict::Kind kind, const std::optional<CheckData>& check) {
    PatchPlan plan;
    switch (kind) {
    case Kind::Original:
        plan.expected = check->modified;
        break;
    case Kind::OriginalOtherHeader:
        // The right file: its header's own bytes do not count.
        plan.expected = afterHeaderOf(*check);
        plan.pastHeader = true;
        break;
    case Kind::OriginalAfterHeader:
        plan.shift = headerShift(kind);
        plan.expected = check->modified;
        plan.pastHeader = true;
        break;
    case Kind::OriginalWithoutHeader:
        plan.shift = headerShift(kind);
        plan.expected = afterHeaderOf(*check);
        break;
    case Kind::Other:
        plan.expected = check->modified;
        plan.anyway = true;
        break;
    case Kind::Unchecked:
    case Kind::Patched:
    case Kind::Restorable:
    case Kind::PatchedAfterHeader:
    case Kind::PatchedWithoutHeader:
    case Kind::PatchedOtherHeader:
        break;
    }
    return plan;
}

}  // namespace patch
