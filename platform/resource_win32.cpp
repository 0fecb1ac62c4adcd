#include "platform/resource.h"

#include <windows.h>

#include "platform/unicode.h"

namespace platform {

bool findDataResource(uintptr_t module, const char* name, ResourceData& found) {
    return findResource(module, 10, name, found);  // RT_RCDATA
}

bool findResource(uintptr_t module, uint32_t type, const char* name, ResourceData& found) {
    HMODULE owner = reinterpret_cast<HMODULE>(module);
    // An integer identifier stands in the name's place as it is; a name is UTF-8.
    const bool byNumber = IS_INTRESOURCE(name);
    const Utf16 wideName = byNumber ? Utf16() : toUtf16(name);
    HRSRC info = FindResourceW(owner, byNumber ? reinterpret_cast<const wchar_t*>(name) : wideName.c_str(),
                               MAKEINTRESOURCEW(type));
    if (info == nullptr) return false;
    DWORD size = SizeofResource(owner, info);
    HGLOBAL loaded = LoadResource(owner, info);
    if (loaded == nullptr) return false;
    found.base = loaded;  // for a loaded module, the handle is the resource's address
    found.size = size;
    return true;
}

}  // namespace platform
