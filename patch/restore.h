// Undoing a patch: the unpatched file put back from the target backup (the target's full path +
// "_backup") that the check data knows as the file the patch was made for (patch/verdict.h).
#pragma once
#include <string>

#include "patch/check_data.h"
#include "patch/file_error.h"

namespace patch {

// Copies the target backup under the temporary name beside the target (patch/replacement.h),
// checks that the copy is `original`, then puts it in the target's place in one step; the backup
// stays. On failure the target is as it was and the temporary copy is gone: a target that another
// program holds open cannot be replaced (FileAction::Replace).
Status restoreBackup(const std::string& targetPath, const FileSum& original);

}  // namespace patch
