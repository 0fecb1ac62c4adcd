// The system menu's Size command is grey from the first time the menu is opened: choosing it
// with its key does not start sizing the window.
#include "cases.h"
#include "support.h"

using namespace driver;

void systemMenuCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = waitForWindow(program.thread(), nullptr, arguments.caption.c_str(), 20000);
    check(form != nullptr, "no window captioned \"%s\" appeared", arguments.caption.c_str());
    if (!form || !waitOpaque(form, 10000)) return;
    PostMessageA(form, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    HWND popup = waitForWindow(program.thread(), "#32768", nullptr, 5000);
    check(popup != nullptr, "the system menu did not open");
    if (!popup) return;
    Sleep(300);
    // The caller screenshots the open menu once this file exists.
    if (!arguments.extra.empty()) {
        CloseHandle(CreateFileA(arguments.extra.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        Sleep(1500);
    }

    PostMessageA(popup, WM_KEYDOWN, 'S', 0);
    PostMessageA(popup, WM_CHAR, 's', 0);
    Sleep(500);
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    check(GetGUIThreadInfo(program.thread(), &info) != 0, "cannot read the program's GUI state");
    check(!(info.flags & GUI_INMOVESIZE), "the Size command started sizing the window");
    RECT rect;
    GetWindowRect(form, &rect);
    PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
}
