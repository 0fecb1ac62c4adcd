// The probe itself (see probe.h). It finds the program's window as the one visible top-level
// window of the program's class in its own process.
#include <shlobj.h>

#include <cstring>

#include "probe.h"

namespace {

BOOL CALLBACK matchWindow(HWND window, LPARAM parameter) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (process != GetCurrentProcessId() || lstrcmpW(name, L"SelfpatchForm") != 0 || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(parameter) = window;
    return FALSE;
}

HWND programWindow() {
    HWND found = nullptr;
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

extern "C" __declspec(dllexport) DWORD WINAPI DropFiles(void* parameter) {
    const auto* names = static_cast<const wchar_t*>(parameter);
    size_t units = 0;
    while (names[units] != L'\0' || names[units + 1] != L'\0') ++units;
    units += 2;
    HWND window = programWindow();
    if (!window) return 0;
    // As the shell makes it: a movable block that the receiver reads and frees (DragFinish).
    HGLOBAL drop = GlobalAlloc(GHND, sizeof(DROPFILES) + units * sizeof(wchar_t));
    auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
    if (!files) return 0;
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    RECT client;
    GetClientRect(window, &client);
    files->pt = {client.right / 2, client.bottom / 2};
    std::memcpy(files + 1, names, units * sizeof(wchar_t));
    GlobalUnlock(drop);
    if (PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) return 1;
    GlobalFree(drop);
    return 0;
}

extern "C" __declspec(dllexport) DWORD WINAPI FindMenuItem(void* parameter) {
    auto* query = static_cast<probe::MenuQuery*>(parameter);
    query->found = 0;
    HWND window = programWindow();
    HMENU menu = window ? GetSystemMenu(window, FALSE) : nullptr;
    if (!menu) return 0;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        if (lstrcmpW(text, query->text) != 0) continue;
        query->found = 1;
        query->id = GetMenuItemID(menu, i);
        query->state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        break;
    }
    return 1;
}
