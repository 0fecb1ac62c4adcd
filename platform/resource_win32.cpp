#include "platform/resource.h"

#include <windows.h>

namespace platform {

bool findDataResource(uintptr_t module, const char* name, ResourceData& found) {
    HMODULE owner = reinterpret_cast<HMODULE>(module);
    HRSRC info = FindResourceA(owner, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (info == nullptr) return false;
    DWORD size = SizeofResource(owner, info);
    HGLOBAL loaded = LoadResource(owner, info);
    if (loaded == nullptr) return false;
    found.base = loaded;  // for a loaded module, the handle is the resource's address
    found.size = size;
    return true;
}

}  // namespace platform
