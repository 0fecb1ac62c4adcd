// DLLs from the system folder only (Windows builds). A program runs from wherever it was
// downloaded, a folder that web pages can drop files into, and for a DLL that is not one of the
// system's KnownDLLs Windows looks in the program's folder first. So the programs import only
// KnownDLLs and load any other system DLL through these functions.
#pragma once
#include <cstdint>

namespace platform {

// Makes the system folder the only place from which DLLs are loaded from now on, the loads the
// system makes on the program's behalf (the open dialog's, for instance) included. Only where
// the system can (SetDefaultDllDirectories: Windows 8 and later, Vista and 7 with their update
// for it); elsewhere nothing. Call it first thing in WinMain.
void loadDllsFromSystemFolderOnly();

// Loads the system's DLL `name` (e.g. L"winmm.dll") from the system folder, never from anywhere
// else, and returns its module handle; 0 when it cannot be loaded. The DLL stays loaded for the
// life of the process.
uintptr_t loadSystemLibrary(const wchar_t* name);

// Does what loadSystemLibrary does where the system lacks SetDefaultDllDirectories: loads the DLL
// by its full path in the system folder (GetSystemDirectoryW).
uintptr_t loadSystemLibraryByPath(const wchar_t* name);

// Returns the function `name` of the system's DLL `library` (loaded as loadSystemLibrary loads
// it), for a function that not every program or system has; null when the DLL or the function is
// missing.
using SystemProcedure = void (*)();
SystemProcedure systemProcedure(const wchar_t* library, const char* name);
// Returns the same as a pointer to the function's own type.
template <class Function>
Function systemFunction(const wchar_t* library, const char* name) {
    return reinterpret_cast<Function>(systemProcedure(library, name));
}

}  // namespace platform
