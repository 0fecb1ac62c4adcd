#include "platform/process.h"

#include <windows.h>
// After windows.h, which they need.
#include <objbase.h>
#include <shellapi.h>

#include "platform/system_library.h"
#include "platform/unicode.h"

namespace platform {

namespace {

uint64_t creationTimeOf(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

}  // namespace

std::string commandLine() { return toUtf8(GetCommandLineW()); }

ProcessId currentProcess() { return {GetCurrentProcessId(), creationTimeOf(GetCurrentProcess())}; }

void waitForProcessEnd(const ProcessId& process, uint32_t milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD waited = GetTickCount() - start;
        const DWORD left = waited < milliseconds ? milliseconds - waited : 0;
        HANDLE handle = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process.id);
        if (handle != nullptr) {
            // Another creation time: the id belongs to another process by now.
            if (creationTimeOf(handle) == process.creationTime) WaitForSingleObject(handle, left);
            CloseHandle(handle);
            return;
        }
        // No process has the id: it has ended.
        if (GetLastError() == ERROR_INVALID_PARAMETER || left == 0) return;
        // Refused (a process of another user, say): it may still run, so ask again.
        Sleep(left < 100 ? left : 100);
    }
}

AdministratorRights administratorRights() {
    using OpenProcessTokenFunction = BOOL(WINAPI*)(HANDLE, DWORD, PHANDLE);
    using GetTokenInformationFunction = BOOL(WINAPI*)(HANDLE, TOKEN_INFORMATION_CLASS, LPVOID, DWORD, PDWORD);
    auto openToken = systemFunction<OpenProcessTokenFunction>(L"advapi32.dll", "OpenProcessToken");
    auto tokenInformation = systemFunction<GetTokenInformationFunction>(L"advapi32.dll", "GetTokenInformation");
    HANDLE token = nullptr;
    if (!openToken || !tokenInformation || !openToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    // Only systems with User Account Control (Vista and later) know how elevated a program is.
    bool known = tokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) != 0;
    CloseHandle(token);
    if (!known) return {};
    return {elevation.TokenIsElevated != 0, true};
}

Start startAsAdministrator(const std::string& program, const std::string& parameters,
                           const std::string& folder, uintptr_t owner) {
    using ShellExecuteExFunction = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);
    using CoInitializeExFunction = HRESULT(WINAPI*)(LPVOID, DWORD);
    auto shellExecute = systemFunction<ShellExecuteExFunction>(L"shell32.dll", "ShellExecuteExW");
    if (!shellExecute) return Start::Failed;
    // The shell may hand the request on to extensions that need COM on this thread. It stays set
    // up until the process ends.
    if (auto initialise = systemFunction<CoInitializeExFunction>(L"ole32.dll", "CoInitializeEx"))
        initialise(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

    const Utf16 file = toUtf16(program), arguments = toUtf16(parameters), directory = toUtf16(folder);
    SHELLEXECUTEINFOW request = {};
    request.cbSize = sizeof request;
    // No error box of the system's: the caller says what went wrong. Returns only once the
    // request has been handed on, since the caller's process may end soon after.
    request.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    request.hwnd = reinterpret_cast<HWND>(owner);
    request.lpVerb = L"runas";
    request.lpFile = file.c_str();
    request.lpParameters = arguments.c_str();
    request.lpDirectory = directory.empty() ? nullptr : directory.c_str();
    request.nShow = SW_SHOWNORMAL;
    if (shellExecute(&request)) return Start::Started;
    return GetLastError() == ERROR_CANCELLED ? Start::Declined : Start::Failed;
}

}  // namespace platform
