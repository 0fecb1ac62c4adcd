// The verdict on a target before it is patched: by the patch's check data, whether it is the file
// this patch was made for, that file already patched, either of them with a 512-byte copier header
// that the patch's file lacks, without the one it has, or with another one, or another file. The
// window and ipsapply each word the verdict and decide what to do with it; the verdict itself is
// made here only. A header's own bytes are never compared: copier headers differ from dump to
// dump.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "patch/check_data.h"
#include "patch/file_error.h"

namespace patch {

struct Verdict {
    enum class Kind {
        Unchecked,              // the patch carries no check data, so nothing is known about the target
        Original,               // the file this patch was made for
        Patched,                // that file with this patch already applied
        Restorable,             // Patched, with the file this patch was made for as its backup beside it
        OriginalAfterHeader,    // a copier header, then the file this patch was made for (which has none)
        PatchedAfterHeader,     // the same, already patched
        OriginalWithoutHeader,  // the file this patch was made for (a headered dump) without its header
        PatchedWithoutHeader,   // the same, already patched
        OriginalOtherHeader,    // the file this patch was made for (a headered dump) with another header
        PatchedOtherHeader,     // the same, already patched
        Other,                  // any other file
    };
    Kind kind = Kind::Unchecked;
    uint64_t size = 0;  // the target's size, except for Unchecked
    uint32_t crc = 0;   // the target's CRC-32, except for Unchecked
};

// Judges the target at `targetPath` by `check`, the check data of the patch (Unchecked when there
// is none). Fails when the target cannot be opened or read.
Status judgeTarget(const std::string& targetPath, const std::optional<CheckData>& check, Verdict& verdict);

// Judges a file by its sums alone, for a search that reads files itself: whether a file of `size`
// bytes can be one that `check` knows, whether judging it needs the CRC-32 from byte 512 on, and
// which file it is (Other for none; never Restorable, which needs the backup).
bool knownSize(const CheckData& check, uint64_t size);
bool needsCrcPastHeader(const CheckData& check, uint64_t size);
Verdict::Kind kindOfSums(const CheckData& check, const FileSum& sum, uint32_t crcPastHeader);

// Returns where the records of the patch land in a target of that verdict: 512 bytes further on
// (after a header the patch's file lacks), 512 bytes earlier (without the header it has), or as
// the patch says (0).
int64_t headerShift(Verdict::Kind kind);

// Returns, for a headered ORIGINAL (check data with `afterHeader`), the size and CRC-32 of
// MODIFIED without its first 512 bytes: what a target patched without the header, or with
// another one, must hold there.
FileSum afterHeaderOf(const CheckData& check);

// How a target whose verdict is accepted is patched: where the records land, and what the target
// must then hold (from byte 512 on where `pastHeader`: it keeps a copier header that the patch's
// file lacks, or another one), so that the result can be read back.
struct PatchPlan {
    int64_t shift = 0;
    std::optional<FileSum> expected;
    bool pastHeader = false;
    bool anyway = false;  // another file, patched nonetheless: not as this patch intends
};

// The plan for a target of verdict `kind` taken as the verdict says: the file the patch was made
// for in any of its forms, or another file patched anyway (for Unchecked, and for a file already
// patched patched again, the records land as they are and nothing is read back). `check` is the
// patch's check data, present for every kind but Unchecked.
PatchPlan planFor(Verdict::Kind kind, const std::optional<CheckData>& check);

}  // namespace patch
