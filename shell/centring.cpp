#include "shell/centring.h"

ScreenRect MonitorUnderPointer(const std::vector<ScreenRect>& monitors, ScreenPoint pointer,
                               const ScreenRect& primary) {
    for (const ScreenRect& monitor : monitors) {
        if (pointer.x >= monitor.left && pointer.x < monitor.right && pointer.y >= monitor.top &&
            pointer.y < monitor.bottom) {
            return monitor;
        }
    }
    return primary;
}

ScreenPoint CentredOrigin(const ScreenRect& monitor, int32_t width, int32_t height) {
    return {monitor.left + (monitor.right - monitor.left - width) / 2,
            monitor.top + (monitor.bottom - monitor.top - height) / 2};
}
