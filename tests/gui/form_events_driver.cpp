// The GUI layer's form events under Wine, inside the process: items of the system menu (their
// commands, check marks, choosing them), dropped files (a drop made as the shell makes it, a
// handle that is no drop, a drop while a click handler runs), and the keyboard focus among the
// form's controls (Tab and Enter through the dialog keys, a disabled control handing the focus
// on, the focus kept while the form is inactive). Prints one line per check; exit code 0 when
// all pass.
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gui/application.h"
#include "gui/controls.h"
#include "gui/dialog_keys.h"
#include "gui/form.h"
#include "gui/panel.h"
#include "gui/system_menu_item.h"

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok) ++failures;
}

struct Counter {
    int hits = 0;
    bool inHandler = true;
    std::vector<std::string> files;
    void hit(gui::Object&) {
        ++hits;
        inHandler = inHandler && gui::handlerRunning();
    }
    void dropped(gui::Object& sender, const std::vector<std::string>& names) {
        hit(sender);
        files = names;
    }
};

void menuItems(gui::Form& form) {
    gui::SystemMenuItem& music = form.make<gui::SystemMenuItem>(form, "Music");
    gui::SystemMenuItem& other = form.make<gui::SystemMenuItem>(form, "Other");
    check(music.id() < 0xF000 && (music.id() & 0xF) == 0 && other.id() < 0xF000 && (other.id() & 0xF) == 0 &&
              music.id() != other.id() && music.id() != 0,
          "menu items have commands of their own, below the system's, low four bits zero");
    HMENU menu = GetSystemMenu(form.handle(), FALSE);
    const int count = GetMenuItemCount(menu);
    wchar_t text[16] = {};
    GetMenuStringW(menu, music.id(), text, 16, MF_BYCOMMAND);
    check(count >= 4 && GetMenuItemID(menu, count - 1) == other.id() && GetMenuItemID(menu, count - 3) == music.id() &&
              (GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR) &&
              lstrcmpW(text, L"Music") == 0,
          "each item at the menu's end, after a separator, with its text");
    check(!music.checked() && !(GetMenuState(menu, music.id(), MF_BYCOMMAND) & MF_CHECKED), "an item starts unchecked");
    music.setChecked(true);
    check(music.checked() && (GetMenuState(menu, music.id(), MF_BYCOMMAND) & MF_CHECKED), "a checked item is ticked");
    music.setChecked(false);
    check(!(GetMenuState(menu, music.id(), MF_BYCOMMAND) & MF_CHECKED), "and unticked again");

    Counter chosen;
    music.onChoose = gui::notify<&Counter::hit>(&chosen);
    SendMessageW(form.handle(), WM_SYSCOMMAND, music.id(), 0);
    // The system sets the low four bits for its own use.
    SendMessageW(form.handle(), WM_SYSCOMMAND, music.id() | 3, 0);
    check(chosen.hits == 2 && chosen.inHandler, "its command chooses the item, as a click handler runs");
    SendMessageW(form.handle(), WM_SYSCOMMAND, other.id(), 0);
    SendMessageW(form.handle(), WM_SYSCOMMAND, music.id() + 0x10 * 7, 0);
    check(chosen.hits == 2, "other commands do not choose it");
}

// A drop of names as the shell makes one.
HDROP dropOf(const std::wstring& names) {
    HGLOBAL drop = GlobalAlloc(GHND, sizeof(DROPFILES) + (names.size() + 2) * sizeof(wchar_t));
    auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(files + 1, names.c_str(), names.size() * sizeof(wchar_t));
    GlobalUnlock(drop);
    return static_cast<HDROP>(drop);
}

void droppedFiles(gui::Form& form) {
    Counter drops;
    form.onDrop = gui::fileDrop<&Counter::dropped>(&drops);
    form.acceptDroppedFiles(true);
    check((GetWindowLongW(form.handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0, "the form takes dropped files");
    // "C:\Łódź\a b.bin" and "D:\x", as the shell puts them: each ends in a zero.
    const std::wstring names = std::wstring(L"C:\\\u0141\u00F3d\u017A\\a b.bin") + L'\0' + L"D:\\x";
    SendMessageW(form.handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(names)), 0);
    check(drops.hits == 1 && drops.inHandler && drops.files.size() == 2 &&
              drops.files[0] == "C:\\\xC5\x81\xC3\xB3" "d\xC5\xBA\\a b.bin" && drops.files[1] == "D:\\x",
          "a drop hands over its files in order, in UTF-8, as a click handler runs");
    SendMessageW(form.handle(), WM_DROPFILES, 0x12345678, 0);
    SendMessageW(form.handle(), WM_DROPFILES, 0, 0);
    check(drops.hits == 1, "a handle that is no drop hands over nothing");
    {
        gui::HandlerScope running;
        SendMessageW(form.handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(L"C:\\y")), 0);
    }
    check(drops.hits == 1, "a drop while a click handler runs is let go");
}

HWND focus() { return GetFocus(); }

void keyboardFocus(gui::Form& form, gui::Panel& panel) {
    gui::Button* first = form.add<gui::Button>(panel, {.x = 5, .y = 5, .width = 80, .height = 22, .text = "First"});
    gui::Button* second = form.add<gui::Button>(panel, {.x = 90, .y = 5, .width = 80, .height = 22, .text = "Second"});
    gui::CheckBox* box = form.add<gui::CheckBox>(panel, {.x = 5, .y = 40, .width = 80, .height = 22, .text = "Box"});
    if (!first || !second || !box) return check(false, "the controls for the focus");
    Counter clicks;
    second->onClick = gui::notify<&Counter::hit>(&clicks);
    form.setFocus(*first);
    ShowWindow(form.handle(), SW_SHOWNORMAL);
    SetForegroundWindow(form.handle());
    check(focus() == first->handle(), "the control given the focus has it once the form is shown");

    // Keys as the message loop takes them, to the control with the focus.
    auto key = [](WPARAM code) {
        MSG message = {GetFocus(), WM_KEYDOWN, code, 1, 0, {}};
        return message;
    };
    MSG tab = key(VK_TAB);
    check(gui::handleDialogKey(form, tab) && focus() == second->handle(), "Tab moves on into the panel's controls");
    MSG enter = key(VK_RETURN);
    check(gui::handleDialogKey(form, enter) && clicks.hits == 1, "Enter presses the focused button");
    MSG elsewhere = {GetDesktopWindow(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
    check(!gui::handleDialogKey(form, elsewhere) && focus() == second->handle(),
          "keys for windows outside the form are left to the loop");

    second->setEnabled(false);
    check(focus() == box->handle(), "a disabled control hands the focus on to the next");
    second->setEnabled(true);

    // Another window in front: the form keeps the control with the focus for when it is back.
    HWND front = CreateWindowExW(0, L"STATIC", L"front", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetActiveWindow(front);
    check(GetActiveWindow() == front && focus() != box->handle(), "another window in front takes the focus");
    SetActiveWindow(form.handle());
    check(focus() == box->handle(), "back in front, the form gives the focus to the control that had it");
    SetActiveWindow(front);
    box->setEnabled(false);
    SetActiveWindow(form.handle());
    check(focus() == first->handle(), "one that can no longer take it hands on to the first control");
    DestroyWindow(front);
}

}  // namespace

int main() {
    gui::Form form(gui::Form::Settings{.text = "Events", .x = 10, .y = 20});
    check(form.exists(), "the form exists");
    form.setClientSize(300, 200);
    gui::Panel* panel = form.add<gui::Panel>(form, {.x = 0, .y = 0, .width = 300, .height = 200});
    if (!panel) return 1;
    check((GetWindowLongW(panel->handle(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0,
          "the panel passes the keyboard on to its controls");
    menuItems(form);
    droppedFiles(form);
    keyboardFocus(form, *panel);
    return failures == 0 ? 0 : 1;
}
