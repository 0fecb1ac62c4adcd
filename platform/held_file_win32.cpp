#include "platform/held_file.h"

#include <windows.h>

#include "platform/unicode.h"
#include "platform/write_all.h"

namespace platform {

namespace {
HANDLE toHandle(intptr_t h) { return reinterpret_cast<HANDLE>(h); }
}  // namespace

bool HeldFile::create(const char* path) {
    release();
    // Deletion on close needs the right to delete. Shared for reading alone: every other open
    // must leave the file to this handle's writing and deletion, and none may write or delete it.
    HANDLE h = CreateFileW(toUtf16(path).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    handle_ = reinterpret_cast<intptr_t>(h);
    path_ = path;
    return true;
}

bool HeldFile::write(const void* source, uint32_t n) { return writeAll(handle_, source, n); }

void HeldFile::release() {
    if (handle_ == invalid) return;
    CloseHandle(toHandle(handle_));
    handle_ = invalid;
    path_.clear();
}

}  // namespace platform
