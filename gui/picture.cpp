/*
 * Loads a bitmap resource, makes a pattern brush of it and fills the client area with that brush
 * whenever the window's background is erased.
 */
#include "gui/picture.h"

#include "platform/unicode.h"

namespace gui {
namespace {
const char* const className = "SelfpatchPicture";
}

Picture::Picture(Window& parent, const Settings& settings)
    : bitmap_(LoadBitmapW(GetModuleHandleW(nullptr), platform::toUtf16(settings.bitmapResource).c_str())),
      brush_(CreatePatternBrush(bitmap_)) {
    registerClass(className, procedure, nullptr);
    create(className, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, "", settings.x, settings.y, settings.width,
           settings.height, parent.handle());
}

Picture::~Picture() {
    // Deleting a pattern brush does not delete its bitmap, so each needs its own call.
    DeleteObject(brush_);
    DeleteObject(bitmap_);
}

LRESULT CALLBACK Picture::procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* picture = static_cast<Picture*>(forMessage(handle, message));
    // Null for messages that arrive before WM_NCCREATE; those take the default handling.
    if (picture && message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(handle, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, picture->brush_);
        // Nonzero tells the system that the background is already erased.
        return 1;
    }
    return DefWindowProcW(handle, message, wParam, lParam);
}

}  // namespace gui
