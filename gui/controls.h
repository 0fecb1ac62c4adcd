// The standard controls the window uses: a static label, a read-only multi-line edit box, push
// buttons and a check box, each made from its settings (TextControlSettings, window.h); see
// Form::add.
#pragma once
#include "gui/window.h"

namespace gui {

class Label : public Window {
public:
    using Settings = TextControlSettings;
    Label(Window& parent, const Settings& settings);
};

// Multi-line, read-only, vertical scroll bar, long lines wrap.
class Memo : public Window {
public:
    using Settings = TextControlSettings;
    Memo(Window& parent, const Settings& settings);
    void clear() { setText(""); }
    void append(const char* text);
};

class Button : public Window {
public:
    using Settings = TextControlSettings;
    Button(Window& parent, const Settings& settings);
    // Runs inside a HandlerScope (see application.h).
    Notify onClick;
    void command(WORD code) override;

protected:
    Button(Window& parent, const Settings& settings, DWORD style);
};

// Starts unchecked.
class CheckBox : public Button {
public:
    using Settings = TextControlSettings;
    CheckBox(Window& parent, const Settings& settings);
    bool checked() const;
    void setChecked(bool checked);
};

}  // namespace gui
