// The About box, and a close request while a click handler waits in it.
#include <cstring>

#include "about_addresses.h"
#include "cases.h"
#include "program_form.h"
#include "support.h"
#include "version.h"

using namespace driver;

namespace {

HWND openAbout(Program& program, HWND form) {
    HWND panel = findChild(form, "SelfpatchPanel", nullptr);
    HWND button = panel ? findChild(panel, "Button", "About...") : nullptr;
    check(button != nullptr, "no \"About...\" button");
    if (!button) return nullptr;
    PostMessageA(button, BM_CLICK, 0, 0);
    HWND box = waitForMessageBox(program.thread(), Patience);
    check(box != nullptr, "no box after clicking \"About...\"");
    return box;
}

void dismiss(HWND box) {
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    check(waitGone(box, Patience), "the box did not close on OK");
}

}  // namespace

void aboutCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = shownForm(program, arguments);
    if (!form) return;
    HWND box = openAbout(program, form);
    if (!box) return;
    // The caller screenshots the box once it is drawn.
    if (!arguments.extra.empty()) {
        check(waitDrawn(box, Patience), "the box was not drawn");
        check(handOver(arguments.extra, Patience), "nobody took the screenshot of the box");
    }

    check(windowText(box) == arguments.caption, "the box is captioned \"%s\"", windowText(box).c_str());
    std::string text = messageBoxText(box);
    // The addresses are the build's settings: each line only with its address.
    std::string expected = "The following executable patch was created by\r\nselfpatch version " SELFPATCH_VERSION;
    if (*WebsiteAddress || *ForumAddress) expected += "\r\n";
    if (*WebsiteAddress) expected += std::string("\r\nWebsite: ") + WebsiteAddress;
    if (*ForumAddress) expected += std::string("\r\nForum: ") + ForumAddress;
    check(text == expected, "the About text is\n[%s]\nexpected\n[%s]", text.c_str(), expected.c_str());
    // A box owned by the window disables it while it is open.
    check(!IsWindowEnabled(form), "the box is not owned by the window");

    int buttons = 0;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        std::string name = className(child);
        if (name == "Button") {
            ++buttons;
            check(windowText(child) == "OK", "the box has a button \"%s\"", windowText(child).c_str());
        }
        if (name == "Static") {
            bool icon = (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
            check(!icon || SendMessageA(child, STM_GETICON, 0, 0) == 0, "the box shows an icon");
        }
    }
    check(buttons == 1, "the box has %d buttons", buttons);

    dismiss(box);
    check(IsWindow(form) && IsWindowEnabled(form), "the window is not usable after the box");
}

void closeDuringAboutCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    HWND form = shownForm(program, arguments);
    if (!form) return;
    HWND box = openAbout(program, form);
    if (!box) return;

    // The fade-out goes on under the box, and its ticks keep asking to close.
    PostMessageA(form, WM_CLOSE, 0, 0);
    double end = nowMs() + Patience;
    while (IsWindow(form) && opacity(form) > 10 && nowMs() < end) Sleep(1);
    check(IsWindow(form) && opacity(form) == 10, "the window did not fade out to 10 under the box");
    // Nor in the next half second (some fifty ticks on an idle machine): nothing shows a refused
    // request, so this looks for a while instead of waiting for something.
    Sleep(500);
    check(IsWindow(form), "the window closed while the About handler was still running");
    check(IsWindow(box), "the box went away while its handler was running");

    // Once the handler has returned, the next tick's request is accepted.
    dismiss(box);
    check(waitGone(form, Patience), "the window did not close after the box was dismissed");
    DWORD code = 1;
    check(program.waitExit(Patience, code) && code == 0, "the program did not end cleanly (exit code %lu)", code);
}
