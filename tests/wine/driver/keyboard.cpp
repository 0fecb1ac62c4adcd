// The keyboard, pressed as a user presses it (input sent to the display, which the program's
// window takes while it is in front): Tab and Shift+Tab move the focus through "Select file",
// "Patch!", "About..." and the check box (on from the memo too, and back after the window was
// minimised), which starts on "Select file" and shows; Space presses the focused button or ticks
// the box, Enter presses the focused button; Alt+F4 closes the window after its fade-out. The
// focus is read from outside (GetGUIThreadInfo).
#include <string>

#include "cases.h"
#include "program_form.h"
#include "support.h"

using namespace driver;

namespace {

HWND focusOf(DWORD thread) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

std::string nameOf(HWND window) { return window ? "\"" + windowText(window) + "\"" : std::string("nothing"); }

// Waits until the focus is on control; false, with the reason printed, if it does not get there.
bool waitFocus(DWORD thread, HWND control, const char* after) {
    double end = nowMs() + Patience;
    while (focusOf(thread) != control) {
        if (nowMs() >= end) {
            check(false, "after %s the focus is on %s, not on %s", after, nameOf(focusOf(thread)).c_str(),
                  nameOf(control).c_str());
            return false;
        }
        Sleep(5);
    }
    return true;
}

struct Window {
    HWND form = nullptr;
    HWND select = nullptr, patch = nullptr, about = nullptr, box = nullptr, memo = nullptr;
};

// The program's window once it is opaque, with its four controls that take the keyboard.
Window shownWindow(Program& program, const CaseArguments& arguments) {
    Window window;
    window.form = shownForm(program, arguments);
    if (!window.form) return {};
    HWND panel = findChild(window.form, "SelfpatchPanel", nullptr);
    if (panel) {
        window.select = findChild(panel, "Button", "Select file");
        window.patch = findChild(panel, "Button", "Patch!");
        window.about = findChild(panel, "Button", "About...");
        window.box = findChild(panel, "Button", "Create a backup copy of the file");
        window.memo = findChild(panel, "Edit", nullptr);
    }
    check(window.select && window.patch && window.about && window.box && window.memo, "the window lacks a control");
    if (!window.select || !window.patch || !window.about || !window.box || !window.memo) return {};
    return window;
}

// The system draws the focus of a control whose UI state does not hide it.
bool focusShown(HWND control) {
    DWORD_PTR state = 0;
    return SendMessageTimeoutA(control, WM_QUERYUISTATE, 0, 0, SMTO_NORMAL, Patience, &state) &&
           !(state & UISF_HIDEFOCUS);
}

bool checked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool waitChecked(HWND box, bool wanted) {
    double end = nowMs() + Patience;
    while (checked(box) != wanted) {
        if (nowMs() >= end) return false;
        Sleep(5);
    }
    return true;
}

// The open dialog of the thread (its file name combo box is 0x47C), waited for.
HWND waitOpenDialog(DWORD thread) {
    double end = nowMs() + Patience;
    while (nowMs() < end) {
        HWND dialog = waitForWindow(thread, "#32770", nullptr, 100);
        if (dialog && GetDlgItem(dialog, 0x47C)) return dialog;
    }
    return nullptr;
}

struct BoxSearch {
    HWND found = nullptr;
};

BOOL CALLBACK findBox(HWND window, LPARAM parameter) {
    if (className(window) != "#32770" || !IsWindowVisible(window) || !GetDlgItem(window, 0xFFFF)) return TRUE;
    reinterpret_cast<BoxSearch*>(parameter)->found = window;
    return FALSE;
}

// A message box of the thread that is shown, waited for up to timeoutMs.
HWND waitBox(DWORD thread, DWORD timeoutMs) {
    double end = nowMs() + timeoutMs;
    do {
        BoxSearch search;
        EnumThreadWindows(thread, findBox, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(5);
    } while (nowMs() < end);
    return nullptr;
}

void closeBox(HWND box, const char* what) {
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    check(waitGone(box, Patience), "%s did not close on OK", what);
}

}  // namespace

void keyboardOrderCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    Window w = shownWindow(program, arguments);
    if (!w.form) return;
    const DWORD thread = program.thread();
    if (!waitFocus(thread, w.select, "the start")) return;
    check(focusShown(w.select), "the focus on \"Select file\" is not shown");
    // And it shows on the screen: the button looks different once the focus has moved on. What a
    // thread has painted reaches the screen a while after it answers, so the pixels are read
    // until they change.
    check(waitDrawn(w.form, Patience), "the window is not drawn");
    const std::vector<DWORD> focused = screenPixels(w.select);
    check(!focused.empty(), "cannot read the screen");

    const HWND forward[] = {w.patch, w.about, w.box, w.select};
    for (HWND control : forward) {
        press(VK_TAB);
        if (!waitFocus(thread, control, "Tab")) return;
        check(focusShown(control), "the focus on %s is not shown", nameOf(control).c_str());
        if (control == w.patch) {
            double end = nowMs() + Patience;
            while (screenPixels(w.select) == focused && nowMs() < end) Sleep(20);
            check(screenPixels(w.select) != focused, "\"Select file\" looks the same with the focus and without");
        }
    }
    const HWND backward[] = {w.box, w.about, w.patch, w.select};
    for (HWND control : backward) {
        press(VK_TAB, VK_SHIFT);
        if (!waitFocus(thread, control, "Shift+Tab")) return;
    }

    // The memo takes the focus when clicked into, and Tab and Shift+Tab move on from there.
    const struct {
        WORD modifier;
        HWND next;
        const char* key;
    } fromMemo[] = {{0, w.select, "Tab in the memo"}, {VK_SHIFT, w.box, "Shift+Tab in the memo"}};
    for (const auto& step : fromMemo) {
        PostMessageA(w.memo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageA(w.memo, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        if (!waitFocus(thread, w.memo, "a click into the memo")) return;
        press(VK_TAB, step.modifier);
        if (!waitFocus(thread, step.next, step.key)) return;
    }

    // Minimised and restored, the window gives the focus back to the control that had it.
    press(VK_TAB, VK_SHIFT);
    if (!waitFocus(thread, w.about, "Shift+Tab")) return;
    PostMessageA(w.form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    double end = nowMs() + Patience;
    while (!IsIconic(w.form) && nowMs() < end) Sleep(5);
    check(IsIconic(w.form), "the window was not minimised");
    PostMessageA(w.form, WM_SYSCOMMAND, SC_RESTORE, 0);
    if (!waitFocus(thread, w.about, "minimising and restoring")) return;

    // Alt+Space opens the system menu.
    press(VK_SPACE, VK_MENU);
    HWND menu = waitForWindow(thread, "#32768", nullptr, Patience);
    check(menu != nullptr, "Alt+Space did not open the system menu");
    if (!menu) return;
    press(VK_ESCAPE);
    check(waitGone(menu, Patience), "Escape did not close the system menu");
}

void keyboardKeysCase(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    Window w = shownWindow(program, arguments);
    if (!w.form) return;
    const DWORD thread = program.thread();
    if (!waitFocus(thread, w.select, "the start")) return;

    // Space on "Select file" opens the dialog; after it and the message the focus is back.
    press(VK_SPACE);
    HWND dialog = waitOpenDialog(thread);
    check(dialog != nullptr, "Space on \"Select file\" did not open the dialog");
    if (!dialog) return;
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    check(waitGone(dialog, Patience), "the dialog did not close on Cancel");
    HWND box = waitBox(thread, Patience);
    check(box && messageBoxText(box) == "Please open the file!", "after the cancelled dialog: %s",
          box ? messageBoxText(box).c_str() : "no message");
    if (!box) return;
    closeBox(box, "the message");
    if (!waitFocus(thread, w.select, "the dialog and its message")) return;

    // Space on the check box ticks it and unticks it; Enter does not, since it is no button.
    press(VK_TAB, VK_SHIFT);
    if (!waitFocus(thread, w.box, "Shift+Tab")) return;
    press(VK_SPACE);
    check(waitChecked(w.box, true), "Space on the check box did not tick it");
    press(VK_RETURN);
    press(VK_SPACE);
    check(waitChecked(w.box, false), "Space on the ticked check box did not untick it (or Enter ticked it)");
    check(!waitBox(thread, 0), "Enter on the check box opened a box");

    // Enter on "About..." presses it, and so does Space.
    press(VK_TAB, VK_SHIFT);
    if (!waitFocus(thread, w.about, "Shift+Tab")) return;
    const WORD keys[] = {VK_RETURN, VK_SPACE};
    for (WORD key : keys) {
        const char* name = key == VK_RETURN ? "Enter" : "Space";
        press(key);
        box = waitBox(thread, Patience);
        check(box && windowText(box) == arguments.caption, "%s on \"About...\" did not open the About box", name);
        if (!box) return;
        closeBox(box, "the About box");
        if (!waitFocus(thread, w.about, "the About box")) return;
    }

    // Enter on "Patch!" with nothing selected says so.
    press(VK_TAB, VK_SHIFT);
    if (!waitFocus(thread, w.patch, "Shift+Tab")) return;
    press(VK_RETURN);
    box = waitBox(thread, Patience);
    check(box && messageBoxText(box) == "Please open the file...", "after Enter on \"Patch!\": %s",
          box ? messageBoxText(box).c_str() : "no message");
    if (box) closeBox(box, "the message");
}

void altF4Case(const CaseArguments& arguments) {
    Program program(arguments.program, arguments.startDirectory);
    Window w = shownWindow(program, arguments);
    if (!w.form) return;
    if (!waitFocus(program.thread(), w.select, "the start")) return;
    press(VK_F4, VK_MENU);
    // As after the close button: the window fades out first and closes at an opacity of 10.
    int lowest = 255;
    double end = nowMs() + Patience;
    while (IsWindow(w.form) && nowMs() < end) {
        int value = opacity(w.form);
        if (IsWindow(w.form) && value < lowest) lowest = value;
        Sleep(1);
    }
    check(!IsWindow(w.form), "Alt+F4 did not close the window");
    check(lowest <= 15 && lowest >= 10, "the window closed at opacity %d, not after fading out to 10", lowest);
    DWORD code = 1;
    check(program.waitExit(Patience, code) && code == 0, "the program did not end cleanly (exit code %lu)", code);
}
