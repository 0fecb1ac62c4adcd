#include "patch/restore.h"

#include "patch/backup_path.h"
#include "patch/file_sum.h"
#include "patch/replacement.h"
#include "platform/file.h"

namespace patch {

Status restoreBackup(const std::string& targetPath, const FileSum& original) {
    Replacement replacement(targetPath);
    const std::string& copy = replacement.temporaryPath();
    if (!platform::copyFile(backupPathOf(targetPath).c_str(), copy.c_str()))
        return failure(systemError(FileAction::Write, copy));
    FileSum sum;
    Status status = sumFile(copy, sum);
    if (!status.ok()) return status;
    if (!(sum == original))
        return failure({FileAction::Read, copy, "The copy is not the file this patch was made for"});
    return replacement.replaceTarget();
}

}  // namespace patch
