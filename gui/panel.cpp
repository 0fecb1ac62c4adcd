#include "gui/panel.h"

namespace gui {
namespace {
const char* const className = "SelfpatchPanel";
}

Panel::Panel(Window& parent, int x, int y, int width, int height) {
    registerClass(className, procedure, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_DLGFRAME, x, y, width,
                    height, parent.handle(), nullptr, GetModuleHandleA(nullptr), this);
}

LRESULT CALLBACK Panel::procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    forMessage(handle, message, lParam);
    LRESULT result = 0;
    if (routeToChild(message, wParam, lParam, result)) return result;
    return DefWindowProcA(handle, message, wParam, lParam);
}

}  // namespace gui
