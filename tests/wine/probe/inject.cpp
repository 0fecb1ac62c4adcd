#include "inject.h"

namespace probe {
namespace {

// How long a request may take: a loaded machine can be many times slower than an idle one.
constexpr DWORD patienceMs = 60000;

}  // namespace

std::wstring besideDriver() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring result = path;
    result.erase(result.find_last_of(L"\\/") + 1);
    return result + L"program_probe.dll";
}

// The system's DLLs lie at the same address in every process, so LoadLibraryW's address here is
// its address in the program too; the probe's functions are found from where the program loaded
// it, at the same offsets as in this driver's own copy.
Injected::Injected(HANDLE process, const std::wstring& dllPath) : process_(process) {
    local_ = LoadLibraryW(dllPath.c_str());
    auto loadLibrary = reinterpret_cast<uintptr_t>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW"));
    if (!local_ || !loadLibrary) return;
    // On a 32-bit system the thread's exit code is the whole module handle.
    remoteBase_ = run(loadLibrary, dllPath.c_str(), (dllPath.size() + 1) * sizeof(wchar_t), nullptr);
}

Injected::~Injected() {
    if (local_) FreeLibrary(local_);
}

DWORD Injected::call(const char* name, void* data, size_t size) {
    auto function = reinterpret_cast<uintptr_t>(local_ ? GetProcAddress(local_, name) : nullptr);
    if (!loaded() || !function) return 0;
    return run(remoteBase_ + (function - reinterpret_cast<uintptr_t>(local_)), data, size, data);
}

DWORD Injected::run(uintptr_t start, const void* data, size_t size, void* back) {
    void* remote = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote) return 0;
    DWORD result = 0;
    // A thread that does not end in time may still use the memory: it is left to the program.
    bool ended = true;
    if (WriteProcessMemory(process_, remote, data, size, nullptr)) {
        HANDLE thread = CreateRemoteThread(process_, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(start),
                                           remote, 0, nullptr);
        if (thread) {
            ended = WaitForSingleObject(thread, patienceMs) == WAIT_OBJECT_0;
            if (ended) {
                GetExitCodeThread(thread, &result);
                if (back) ReadProcessMemory(process_, remote, back, size, nullptr);
            }
            CloseHandle(thread);
        }
    }
    if (ended) VirtualFreeEx(process_, remote, 0, MEM_RELEASE);
    return result;
}

}  // namespace probe
