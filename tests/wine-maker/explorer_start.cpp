// Starts a console program as Explorer does when it is double-clicked: without arguments, in a
// new console of its own. Waits for it to end and returns its exit code.
//   explorer_start PROGRAM
#include <windows.h>

#include <cstdio>

#include "platform/tool_main.h"
#include "platform/unicode.h"

int toolMain(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2) {
        std::printf("usage: explorer_start PROGRAM\n");
        return 2;
    }
    platform::Utf16 commandLine = L"\"" + platform::toUtf16(arguments[1]) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("cannot start %s: error %lu\n", arguments[1].c_str(), GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 2;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
