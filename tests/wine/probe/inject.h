// Loads the probe (probe.h) into a program under test and runs its requests there.
#pragma once
#include <windows.h>

#include <string>

namespace probe {

// program_probe.dll beside the running driver.
std::wstring besideDriver();

class Injected {
public:
    // Loads the DLL at dllPath into the process (a handle with the rights to create threads in it
    // and to read and write its memory); see loaded().
    Injected(HANDLE process, const std::wstring& dllPath);
    ~Injected();
    Injected(const Injected&) = delete;
    Injected& operator=(const Injected&) = delete;

    bool loaded() const { return remoteBase_ != 0; }
    // Runs the probe's function `name` in the program on a copy of the size bytes at data and
    // waits for it; the copy, which the function may have written to, comes back into data. The
    // function's result, or 0 when it could not be run.
    DWORD call(const char* name, void* data, size_t size);

private:
    DWORD run(uintptr_t start, const void* data, size_t size, void* back);

    HANDLE process_;
    HMODULE local_ = nullptr;
    uintptr_t remoteBase_ = 0;
};

}  // namespace probe
