#include "gui/system_menu_item.h"

#include "gui/application.h"
#include "gui/form.h"
#include "platform/unicode.h"

namespace gui {

SystemMenuItem::SystemMenuItem(Form& owner, const char* text) : owner_(owner), id_(owner.addMenuItem(*this)) {
    HMENU menu = GetSystemMenu(owner.handle(), FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_UNCHECKED, id_, platform::toUtf16(text).c_str());
}

// Leaves the menu to the window, which destroys it; only the form's record of the item goes.
SystemMenuItem::~SystemMenuItem() { owner_.removeMenuItem(*this); }

void SystemMenuItem::setChecked(bool checked) {
    checked_ = checked;
    CheckMenuItem(GetSystemMenu(owner_.handle(), FALSE), id_, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void SystemMenuItem::choose() {
    HandlerScope running;
    onChoose(*this);
}

}  // namespace gui
