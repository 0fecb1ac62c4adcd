#include "patch/restore.h"

#include "patch/file_sum.h"
#include "patch/replacement.h"
#include "patch/texts.h"
#include "platform/file.h"

namespace patch {

bool backupIsOriginal(const std::string& targetPath, const CheckData& check) {
    const std::string backup = backupPathOf(targetPath);
    if (!platform::isRegularFile(backup.c_str())) return false;
    Match match;
    FileSum sum;
    FileError error;
    return matchFile(backup, check, match, sum, error) && match == Match::Original;
}

Status restoreBackup(const std::string& targetPath, const FileSum& original) {
    Replacement replacement(targetPath);
    const std::string& copy = replacement.temporaryPath();
    if (!platform::copyFile(backupPathOf(targetPath).c_str(), copy.c_str()))
        return failure(systemError(FileAction::Write, copy));
    FileSum sum;
    FileError error;
    if (!sumFile(copy, sum, error)) return failure(error);
    if (!(sum == original)) return failure({FileAction::Read, copy, "The copy is not the file this patch was made for"});
    return replacement.replaceTarget();
}

}  // namespace patch
