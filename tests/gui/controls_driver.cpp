// The GUI layer's controls under Wine: each kind lands where its settings put it, with its text and
// font, and a control whose window the system cannot create is reported and not kept. Prints one
// line per check; exit code 0 when all pass.
#include <windows.h>

#include <cstdio>
#include <memory>

#include "gui/controls.h"
#include "gui/font.h"
#include "gui/form.h"
#include "gui/panel.h"
#include "gui/picture.h"
#include "gui/string_grid.h"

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

    // A parent whose window is gone: the system refuses every child, of its own classes and ours.
    gui::Form gone(gui::Form::Settings{.text = "Gone"});
    DestroyWindow(gone.handle());
    check(!gone.exists(), "a destroyed form no longer exists");
    check(gone.add<gui::Label>(gone, {.width = 10, .height = 10, .text = "x"}) == nullptr,
          "a label the system refuses is reported");
    check(gone.add<gui::Panel>(gone, {.width = 10, .height = 10}) == nullptr, "a panel the system refuses is reported");
    check(gone.add<gui::StringGrid>(gone, {.columns = 1, .rows = 1}) == nullptr,
          "a grid the system refuses is reported");
    return failures == 0 ? 0 : 1;
}
