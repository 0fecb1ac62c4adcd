// An item of a form's system menu (the menu of the caption's icon, or Alt+Space), below a
// separator at the menu's end, with a check mark or without. The form owns it and reports the
// item's command to it (see Form::addMenuItem).
#pragma once
#include <windows.h>

#include "gui/object.h"

namespace gui {

class Form;

class SystemMenuItem : public Object {
public:
    // Adds the item, unchecked.
    SystemMenuItem(Form& owner, const char* text);
    ~SystemMenuItem() override;

    void setChecked(bool checked);
    bool checked() const { return checked_; }
    // Returns the item's command: below 0xF000, where the system's own begin, and with its low
    // four bits zero, which the system uses for itself in WM_SYSCOMMAND.
    UINT id() const { return id_; }

    // Called inside a HandlerScope (see application.h), as a click handler is, by choose().
    Notify onChoose;
    void choose();

private:
    Form& owner_;
    UINT id_;
    bool checked_ = false;
};

}  // namespace gui
