// holdfile PATH none|rw|read READY: opens the existing file PATH for reading and writing, shared
// with nobody (none) or for reading and writing but not deletion (rw), or for reading only, shared
// for reading and writing but not deletion (read: as a game holds its data file), creates the file
// READY once it holds PATH, and keeps it open until the process is ended. Exit code 1 if PATH
// cannot be opened.
// Paths may lie outside the system code page.
#include <windows.h>

#include <cstdio>

#include "platform/tool_main.h"
#include "platform/unicode.h"

int toolMain(const std::vector<std::string>& arguments) {
    if (arguments.size() != 4) {
        std::fputs("usage: holdfile PATH none|rw|read READY\n", stderr);
        return 2;
    }
    const bool reading = arguments[2] == "read";
    DWORD share = arguments[2] == "rw" || reading ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
    DWORD access = reading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    HANDLE held = CreateFileW(platform::toUtf16(arguments[1]).c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "holdfile: cannot open %s (%lu)\n", arguments[1].c_str(), GetLastError());
        return 1;
    }
    HANDLE ready = CreateFileW(platform::toUtf16(arguments[3]).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE) return 1;
    CloseHandle(ready);
    Sleep(INFINITE);
    CloseHandle(held);
    return 0;
}
