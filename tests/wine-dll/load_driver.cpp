// Windows test program: loads winmm.dll one way and prints the file it got, "path=...", or
// "not loaded". The test plants a winmm.dll beside this program.
//   load_driver plain | restricted | system | by-path
//     plain       LoadLibraryW("winmm.dll"): the ordinary search, program folder first (the control)
//     restricted  the same after platform::loadDllsFromSystemFolderOnly, as any later load in
//                 the program
//     system      platform::loadSystemLibrary, as the programs load winmm
//     by-path     platform::loadSystemLibraryByPath, what that does on a system without the flags
#include <cstdio>
#include <cstring>
#include <windows.h>

#include "platform/system_library.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: load_driver plain|restricted|system|by-path\n");
        return 2;
    }
    const char* how = argv[1];
    HMODULE module = nullptr;
    if (std::strcmp(how, "plain") == 0) {
        module = LoadLibraryW(L"winmm.dll");
    } else if (std::strcmp(how, "restricted") == 0) {
        platform::loadDllsFromSystemFolderOnly();
        module = LoadLibraryW(L"winmm.dll");
    } else if (std::strcmp(how, "system") == 0) {
        module = reinterpret_cast<HMODULE>(platform::loadSystemLibrary(L"winmm.dll"));
    } else if (std::strcmp(how, "by-path") == 0) {
        module = reinterpret_cast<HMODULE>(platform::loadSystemLibraryByPath(L"winmm.dll"));
    } else {
        std::fprintf(stderr, "load_driver: unknown way %s\n", how);
        return 2;
    }
    wchar_t path[MAX_PATH];
    if (module == nullptr || GetModuleFileNameW(module, path, MAX_PATH) == 0) {
        std::printf("not loaded\n");
        return 1;
    }
    std::printf("path=%ls\n", path);
    return 0;
}
