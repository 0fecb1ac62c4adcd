// The GUI layer's controls under Wine: each kind lands where its settings put it, with its text and
// font, a control whose window the system cannot create is reported and not kept, texts outside
// the system code page go through unchanged, the open dialog hands over such a name and tells a
// cancel from a failure, and messages that name anything but the layer's own timers and windows
// reach no object. Prints one line per check; exit code 0 when all pass.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "gui/controls.h"
#include "gui/font.h"
#include "gui/form.h"
#include "gui/open_dialog.h"
#include "gui/panel.h"
#include "gui/picture.h"
#include "gui/string_grid.h"
#include "gui/timer.h"

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok) ++failures;
}

// Where a window lies in its parent's client area, and its size.
RECT placeOf(const gui::Window& window) {
    RECT place;
    GetWindowRect(window.handle(), &place);
    MapWindowPoints(nullptr, GetParent(window.handle()), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

bool at(const gui::Window* window, int x, int y, int width, int height) {
    if (!window) return false;
    RECT place = placeOf(*window);
    return place.left == x && place.top == y && place.right - place.left == width && place.bottom - place.top == height;
}

// "Łódź-日本 😀", in UTF-8 for the layer and in UTF-16 for the system.
const char* const unicodeText = "\xC5\x81\xC3\xB3" "d\xC5\xBA-\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80";
const wchar_t* const unicodeWide = L"\u0141\u00F3d\u017A-\u65E5\u672C \U0001F600";

std::wstring wideText(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Answers the open dialog of the main thread from another thread, as a user would: types `name`
// into its file name field and confirms, or cancels when name is null.
struct DialogAnswer {
    DWORD thread;
    const wchar_t* name;
};

BOOL CALLBACK findOpenDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(window) && GetDlgItem(window, 0x47C)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI answerDialog(void* parameter) {
    const DialogAnswer& answer = *static_cast<DialogAnswer*>(parameter);
    HWND dialog = nullptr;
    for (int i = 0; i < 3000 && !dialog; ++i) {
        EnumThreadWindows(answer.thread, findOpenDialog, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog) Sleep(10);
    }
    if (!dialog) return 1;
    if (!answer.name) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    HWND combo = GetDlgItem(dialog, 0x47C);
    HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
    SendMessageW(edit ? edit : combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(answer.name));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return 0;
}

gui::OpenDialog::Outcome executeAnswered(gui::OpenDialog& dialog, const wchar_t* name) {
    DialogAnswer answer = {GetCurrentThreadId(), name};
    HANDLE helper = CreateThread(nullptr, 0, answerDialog, &answer, 0, nullptr);
    gui::OpenDialog::Outcome outcome = dialog.execute();
    WaitForSingleObject(helper, INFINITE);
    CloseHandle(helper);
    return outcome;
}

void openDialog(gui::Form& form) {
    wchar_t temporary[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, temporary);
    const std::wstring chosen = std::wstring(temporary, n) + unicodeWide + L".bin";
    HANDLE file = CreateFileW(chosen.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    check(file != INVALID_HANDLE_VALUE, "a file to choose");
    CloseHandle(file);
    char temporaryUtf8[4 * MAX_PATH];
    int length = WideCharToMultiByte(CP_UTF8, 0, temporary, static_cast<int>(n), temporaryUtf8,
                                     sizeof temporaryUtf8, nullptr, nullptr);
    const std::string expected = std::string(temporaryUtf8, static_cast<size_t>(length)) + unicodeText + ".bin";

    gui::OpenDialog dialog(form);
    check(executeAnswered(dialog, chosen.c_str()) == gui::OpenDialog::Outcome::Chosen &&
              dialog.fileName() == expected,
          "the open dialog hands over the chosen name as it is spelled");
    check(executeAnswered(dialog, nullptr) == gui::OpenDialog::Outcome::Cancelled && dialog.failure().empty(),
          "a cancelled open dialog is a cancel");

    // Room for fewer characters than the chosen path has.
    gui::OpenDialog small(form, 16);
    check(executeAnswered(small, chosen.c_str()) == gui::OpenDialog::Outcome::Failed,
          "an open dialog too small for the path fails");
    std::printf("  failure: %s\n", small.failure().c_str());
    check(small.failure() == "the path of the chosen file is longer than the dialog can take (dialog error 0x3003)",
          "and says why");
    DeleteFileW(chosen.c_str());
}

struct Counter {
    int hits = 0;
    void hit(gui::Object&) { ++hits; }
};

// A timer tick, a click notification, a creation message: each counts only when it names what the
// layer made itself.
void foreignMessages(gui::Form& form, gui::Panel& panel, gui::Button& button) {
    Counter ticks, clicks;
    gui::Timer& timer = form.make<gui::Timer>(form, 1000000u);  // never due by itself
    timer.onTick = gui::notify<&Counter::hit>(&ticks);
    button.onClick = gui::notify<&Counter::hit>(&clicks);
    HWND formWindow = form.handle(), panelWindow = panel.handle(), buttonWindow = button.handle();

    SendMessageW(formWindow, WM_TIMER, timer.id(), 0);
    check(ticks.hits == 0, "a stopped timer does not tick");
    timer.start();
    SendMessageW(formWindow, WM_TIMER, timer.id(), 0);
    check(ticks.hits == 1, "a running timer ticks");
    for (WPARAM id : {WPARAM(0), timer.id() + 1, WPARAM(0xDEADBEEF), reinterpret_cast<WPARAM>(&timer)})
        SendMessageW(formWindow, WM_TIMER, id, 0);
    check(ticks.hits == 1, "identifiers that are not the form's timers tick nothing");
    timer.stop();

    SendMessageW(panelWindow, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(buttonWindow));
    check(clicks.hits == 1, "a click that the button reports to its parent");
    SendMessageW(formWindow, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(buttonWindow));
    check(clicks.hits == 1, "a click reported to a window that is not the button's parent is ignored");
    // A window in the panel that the layer did not make, with the button's address in its user data
    // (as a window of another program might have anything there).
    HWND stranger = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, panelWindow, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(stranger, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&button));
    SendMessageW(panelWindow, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(stranger));
    SendMessageW(panelWindow, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), 0x12345678);
    check(clicks.hits == 1, "clicks from windows the layer did not make are ignored");
    DestroyWindow(stranger);

    // A window of the layer's own class made behind its back, told that it is the button.
    CREATESTRUCTW creation = {};
    creation.lpCreateParams = &button;
    SendMessageW(panelWindow, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&creation));
    check(gui::Window::from(panelWindow) == &panel && button.handle() == buttonWindow,
          "a creation message long after the creation changes nothing");
    HWND intruder = CreateWindowExW(0, L"SelfpatchPanel", L"", WS_CHILD, 0, 0, 5, 5, panelWindow, nullptr,
                                    GetModuleHandleW(nullptr), &button);
    check(intruder && gui::Window::from(intruder) == nullptr && button.handle() == buttonWindow,
          "a window of the layer's class that the layer did not make has no object");
    DestroyWindow(intruder);
}

// Rows whose cells say their column and the square of their row.
struct Squares final : gui::GridRows {
    explicit Squares(int n) : rows(n) {}
    int rowCount() const override { return rows; }
    std::string cell(int column, int row) const override {
        return std::to_string(column) + ":" + std::to_string(row * row);
    }
    int rows;
};

}  // namespace

int main() {
    gui::Form form(gui::Form::Settings{.text = "Controls", .x = 10, .y = 20});
    check(form.exists(), "the form exists");
    check(form.text() == "Controls", "the form's text");
    RECT outer = form.bounds();
    check(outer.left == 10 && outer.top == 20, "the form at its position");

    const gui::Font* font = &form.make<gui::Font>("MS Sans Serif", 11);
    gui::Panel* panel = form.add<gui::Panel>(form, {.x = 0, .y = 0, .width = 300, .height = 200});
    check(at(panel, 0, 0, 300, 200), "the panel where its settings say");
    if (!panel) return 1;
    gui::Label* label = form.add<gui::Label>(
        *panel, {.x = 194, .y = 166, .width = 100, .height = 22, .text = "Status", .font = font});
    check(at(label, 194, 166, 100, 22) && label->text() == "Status", "the label where its settings say");
    check(label && reinterpret_cast<HFONT>(SendMessageA(label->handle(), WM_GETFONT, 0, 0)) == font->handle(),
          "the label in its font");
    gui::Memo* memo = form.add<gui::Memo>(*panel, {.x = 5, .y = 37, .width = 120, .height = 89, .text = "Memo"});
    check(at(memo, 5, 37, 120, 89) && memo->text() == "Memo", "the memo where its settings say");
    check(memo && SendMessageA(memo->handle(), WM_GETFONT, 0, 0) == 0, "the memo without a font in the system's");
    gui::Button* button =
        form.add<gui::Button>(*panel, {.x = 110, .y = 135, .width = 110, .height = 22, .text = "Patch!", .font = font});
    check(at(button, 110, 135, 110, 22) && button->text() == "Patch!", "the button where its settings say");
    gui::CheckBox* box =
        form.add<gui::CheckBox>(*panel, {.x = 4, .y = 162, .width = 190, .height = 22, .text = "Backup"});
    check(at(box, 4, 162, 190, 22) && !box->checked(), "the check box where its settings say, unchecked");
    gui::Picture* picture = form.add<gui::Picture>(*panel, {.x = 5, .y = 5, .width = 32, .height = 24});
    check(at(picture, 5, 5, 32, 24), "the picture where its settings say, without its bitmap");
    gui::StringGrid* grid = form.add<gui::StringGrid>(*panel, {.x = 77, .y = 85, .columns = 5, .rows = 4});
    check(at(grid, 77, 85, 64, 64) && grid->columnCount() == 5 && grid->rowCount() == 4,
          "the grid where its settings say, 64 x 64");
    if (grid) {
        check(grid->cell(0, 0).empty() && grid->cell(4, 3).empty(), "a new grid's rows are empty");
        grid->setRows(std::make_unique<Squares>(3));
        check(grid->rowCount() == 3 && grid->cell(0, 2) == "0:4" && grid->cell(3, 1) == "3:1",
              "the grid's cells made by its rows when asked for");
        check(grid->cell(5, 0).empty() && grid->cell(-1, 0).empty() && grid->cell(0, 3).empty() &&
                  grid->cell(0, -1).empty(),
              "cells outside the grid are empty");
        grid->setRows(std::make_unique<Squares>(0));
        check(grid->rowCount() == 1 && grid->cell(0, 0).empty(), "rows that are none leave one empty row");
    }

    if (button) foreignMessages(form, *panel, *button);

    // A parent whose window is gone: the system refuses every child, of its own classes and ours.
    gui::Form gone(gui::Form::Settings{.text = "Gone"});
    DestroyWindow(gone.handle());
    check(!gone.exists(), "a destroyed form no longer exists");
    check(gone.add<gui::Label>(gone, {.width = 10, .height = 10, .text = "x"}) == nullptr,
          "a label the system refuses is reported");
    check(gone.add<gui::Panel>(gone, {.width = 10, .height = 10}) == nullptr, "a panel the system refuses is reported");
    check(gone.add<gui::StringGrid>(gone, {.columns = 1, .rows = 1}) == nullptr,
          "a grid the system refuses is reported");

    // Texts outside the system code page, in the caption and in each kind of control.
    gui::Form unicode(gui::Form::Settings{.text = unicodeText});
    check(unicode.text() == unicodeText && wideText(unicode.handle()) == unicodeWide, "a caption outside the code page");
    gui::Label* named = unicode.add<gui::Label>(unicode, {.width = 200, .height = 20, .text = unicodeText});
    check(named && wideText(named->handle()) == unicodeWide && named->text() == unicodeText,
          "a label outside the code page");
    gui::Memo* text = unicode.add<gui::Memo>(unicode, {.y = 30, .width = 200, .height = 60});
    if (text) {
        text->setText(unicodeText);
        text->append("+");
        text->append(unicodeText);
    }
    check(text && wideText(text->handle()) == std::wstring(unicodeWide) + L"+" + unicodeWide,
          "a memo set and appended outside the code page");

    openDialog(form);
    return failures == 0 ? 0 : 1;
}
