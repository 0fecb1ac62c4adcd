#include "shell/CentreForm.h"

#include "shell/Centring.h"

namespace {

BOOL CALLBACK collectMonitor(HMONITOR, HDC, LPRECT area, LPARAM list) {
    reinterpret_cast<std::vector<ScreenRect>*>(list)->push_back(
        {area->left, area->top, area->right, area->bottom});
    return TRUE;
}

}  // namespace

void CentreForm(gui::Form& form) {
    POINT pointer = {};
    GetCursorPos(&pointer);
    // The callback's rectangle is each monitor's full rectangle, not its work area.
    std::vector<ScreenRect> monitors;
    if (!EnumDisplayMonitors(nullptr, nullptr, collectMonitor, reinterpret_cast<LPARAM>(&monitors))) {
        monitors.clear();
    }
    ScreenRect primary = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    ScreenRect monitor = MonitorUnderPointer(monitors, {pointer.x, pointer.y}, primary);
    RECT outer = form.bounds();
    ScreenPoint origin = CentredOrigin(monitor, outer.right - outer.left, outer.bottom - outer.top);
    form.setPosition(origin.x, origin.y);
}
