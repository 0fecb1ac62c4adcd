// What a test driver asks of the probe (program_probe.dll), which it loads into a program of the
// product under test (see inject.h) to do what only the program's own process can: drop files
// on the program's window as the shell does, and read the window's system menu. Each request is
// a function of the DLL, run in the program on a thread of its own with one parameter.
#pragma once
#include <windows.h>

namespace probe {

// Parameter: the names (UTF-16), each followed by a zero, the last by two. Posts WM_DROPFILES
// with a drop of those files to the program's window; 1 when it is posted.
constexpr const char* dropFiles = "DropFiles";

// Parameter: a MenuQuery. Finds the item with that text in the window's system menu; 1 when the
// menu could be read.
constexpr const char* findMenuItem = "FindMenuItem";

struct MenuQuery {
    wchar_t text[64];  // asked for
    UINT found;        // answers: 1 when the menu has such an item
    UINT id;
    UINT state;  // GetMenuState: MF_CHECKED, MF_GRAYED, ...
};

}  // namespace probe
