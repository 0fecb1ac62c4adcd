// The system menu's Size command is grey from the first time the menu is opened: choosing it
// with its key does not start sizing the window.
#include "cases.h"
#include "program_form.h"
#include "support.h"

using namespace driver;

void systemMenuCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = shownForm(program, arguments);
    if (!form) return;
    PostMessageA(form, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    HWND popup = waitForWindow(program.thread(), "#32768", nullptr, Patience);
    check(popup != nullptr, "the system menu did not open");
    if (!popup) return;
    check(waitDrawn(popup, Patience), "the system menu was not drawn");
    // The caller screenshots the open menu.
    if (!arguments.extra.empty()) check(handOver(arguments.extra, Patience), "nobody took the screenshot of the menu");

    // A grey item chosen by its key leaves the menu open, and the Escape after it closes the menu.
    // An enabled one would end the menu at once (the Escape, sent to the closed menu, is lost)
    // and post the command, which the thread runs before it answers the second message of sync().
    PostMessageA(popup, WM_KEYDOWN, 'S', 0);
    PostMessageA(popup, WM_CHAR, 's', 0);
    PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    check(waitGone(popup, Patience), "the system menu did not close");
    check(sync(form), "the program does not answer");
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    check(GetGUIThreadInfo(program.thread(), &info) != 0, "cannot read the program's GUI state");
    check(!(info.flags & GUI_INMOVESIZE), "the Size command started sizing the window");
}
