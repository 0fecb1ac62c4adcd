#include "platform/system_library.h"

#include <cwchar>
#include <windows.h>

namespace platform {

namespace {
// SetDefaultDllDirectories and the LOAD_LIBRARY_SEARCH_* flags came with one update; older
// systems have neither and refuse the flags.
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

SetDefaultDllDirectoriesFunction setDefaultDllDirectories() {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (kernel == nullptr) return nullptr;
    return reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
}
}  // namespace

void loadDllsFromSystemFolderOnly() {
    if (SetDefaultDllDirectoriesFunction set = setDefaultDllDirectories())
        set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

uintptr_t loadSystemLibrary(const wchar_t* name) {
    if (setDefaultDllDirectories() == nullptr) return loadSystemLibraryByPath(name);
    return reinterpret_cast<uintptr_t>(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

uintptr_t loadSystemLibraryByPath(const wchar_t* name) {
    // A full path is loaded from exactly there; the DLLs it needs in turn are looked for in its
    // folder first.
    wchar_t path[MAX_PATH];
    const size_t nameLength = std::wcslen(name);
    const UINT folderLength = GetSystemDirectoryW(path, MAX_PATH);
    if (folderLength == 0 || folderLength + 1 + nameLength >= MAX_PATH) return 0;
    path[folderLength] = L'\\';
    std::wmemcpy(path + folderLength + 1, name, nameLength + 1);
    return reinterpret_cast<uintptr_t>(LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

SystemProcedure systemProcedure(const wchar_t* library, const char* name) {
    auto module = reinterpret_cast<HMODULE>(loadSystemLibrary(library));
    if (module == nullptr) return nullptr;
    return reinterpret_cast<SystemProcedure>(GetProcAddress(module, name));
}

}  // namespace platform
