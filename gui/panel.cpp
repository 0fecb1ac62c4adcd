/*
 * Makes a child window whose procedure first lets forMessage tie the handle to its object, then
 * hands children's notifications to routeToChild, and leaves the rest to DefWindowProcW.
 */
#include "gui/panel.h"

namespace gui {
namespace {
const char* const className = "SelfpatchPanel";
}

Panel::Panel(Window& parent, const Settings& settings) {
    // A class brush given as a system colour is the colour's index plus one.
    registerClass(className, procedure, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    create(className, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_DLGFRAME, 0, "", settings.x, settings.y,
           settings.width, settings.height, parent.handle());
}

LRESULT CALLBACK Panel::procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    forMessage(handle, message);
    LRESULT result = 0;
    if (routeToChild(handle, message, wParam, lParam, result)) return result;
    return DefWindowProcW(handle, message, wParam, lParam);
}

}  // namespace gui
