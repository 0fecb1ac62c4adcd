#include "gui/panel.h"

namespace gui {
namespace {
const char* const className = "SelfpatchPanel";
}

Panel::Panel(Window& parent, const Settings& settings) {
    registerClass(className, procedure, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // A control parent: Tab and Shift+Tab of the form's dialog keys go on into its controls.
    create(className, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_DLGFRAME, WS_EX_CONTROLPARENT, "", settings.x,
           settings.y, settings.width, settings.height, parent.handle());
}

LRESULT CALLBACK Panel::procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    forMessage(handle, message);
    LRESULT result = 0;
    if (routeToChild(handle, message, wParam, lParam, result)) return result;
    return DefWindowProcW(handle, message, wParam, lParam);
}

}  // namespace gui
