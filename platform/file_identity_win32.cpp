#include "platform/file_identity.h"

#include <windows.h>

#include "platform/unicode.h"

namespace platform {

bool fileIdentity(const char* path, FileIdentity& identity) {
    // No access to the content is asked for, so a file that others hold open without sharing, or
    // the running program's own file, answers too; folders need the backup-semantics flag.
    HANDLE file = CreateFileW(toUtf16(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information;
    bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!known) return false;
    identity = {information.dwVolumeSerialNumber,
                (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    return true;
}

}  // namespace platform
