// A plain container with a raised edge; the controls inside it are positioned relative to its
// client area, and it serves their notifications.
#pragma once
#include "gui/window.h"

namespace gui {

class Panel : public Window {
public:
    Panel(Window& parent, int x, int y, int width, int height);

private:
    static LRESULT CALLBACK procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace gui
