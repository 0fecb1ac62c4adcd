// The standard controls the window uses: a static label, a read-only multi-line edit box, push
// buttons and a check box. Positions are in the parent's client coordinates.
#pragma once
#include "gui/window.h"

namespace gui {

class Label : public Window {
public:
    Label(Window& parent, int x, int y, int width, int height, const char* text);
};

// Multi-line, read-only, vertical scroll bar, long lines wrap.
class Memo : public Window {
public:
    Memo(Window& parent, int x, int y, int width, int height, const char* text);
    void clear() { setText(""); }
    void append(const char* text);
};

class Button : public Window {
public:
    Button(Window& parent, int x, int y, int width, int height, const char* text);
    // Runs inside a HandlerScope (see application.h).
    Notify onClick;
    void command(WORD code) override;

protected:
    Button(Window& parent, int x, int y, int width, int height, const char* text, DWORD style);
};

class CheckBox : public Button {
public:
    CheckBox(Window& parent, int x, int y, int width, int height, const char* text);
    bool checked() const;
    void setChecked(bool checked);
};

}  // namespace gui
