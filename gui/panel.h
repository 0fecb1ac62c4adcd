// A plain container with a raised edge; the controls inside it are positioned relative to its
// client area, and it serves their notifications.
#pragma once
#include "gui/window.h"

namespace gui {

class Panel : public Window {
public:
    struct Settings {
        int x = 0, y = 0, width = 0, height = 0;  // in the parent's client coordinates
    };
    Panel(Window& parent, const Settings& settings);

private:
    static LRESULT CALLBACK procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace gui
