// The verdict on a target before it is patched: by the patch's check data, whether it is the file
// this patch was made for, that file already patched, or another file. The window and ipsapply
// each word the verdict and decide what to do with it; the verdict itself is made here only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "patch/check_data.h"
#include "patch/file_error.h"

namespace patch {

struct Verdict {
    enum class Kind {
        Unchecked,  // the patch carries no check data, so nothing is known about the target
        Original,   // the file this patch was made for
        Patched,    // that file with this patch already applied
        Other,      // any other file
    };
    Kind kind = Kind::Unchecked;
    uint64_t size = 0;  // the target's size, except for Unchecked
};

// Judges the target at `targetPath` by `check`, the check data of the patch (Unchecked when there
// is none). Fails when the target cannot be opened or read.
Status judgeTarget(const std::string& targetPath, const std::optional<CheckData>& check, Verdict& verdict);

}  // namespace patch
