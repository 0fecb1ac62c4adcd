// Where the window first appears: centred on the full rectangle of the monitor under the mouse
// pointer. Screen coordinates; monitors may lie at negative coordinates.
#pragma once
#include <cstdint>
#include <vector>

struct ScreenRect {
    int32_t left, top, right, bottom;  // right and bottom exclusive
};
struct ScreenPoint {
    int32_t x, y;
};

// Returns the first monitor whose rectangle contains the pointer; the primary one when none does.
ScreenRect MonitorUnderPointer(const std::vector<ScreenRect>& monitors, ScreenPoint pointer,
                               const ScreenRect& primary);

// Returns the top-left corner that centres a window of width x height on the monitor; the halves
// are truncated toward zero.
ScreenPoint CentredOrigin(const ScreenRect& monitor, int32_t width, int32_t height);
