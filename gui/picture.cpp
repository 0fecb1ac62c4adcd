#include "gui/picture.h"

namespace gui {
namespace {
const char* const className = "SelfpatchPicture";
}

Picture::Picture(Window& parent, int x, int y, int width, int height, const char* bitmapResource)
    : bitmap_(LoadBitmapA(GetModuleHandleA(nullptr), bitmapResource)), brush_(CreatePatternBrush(bitmap_)) {
    registerClass(className, procedure, nullptr);
    CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, width, height, parent.handle(),
                    nullptr, GetModuleHandleA(nullptr), this);
}

Picture::~Picture() {
    DeleteObject(brush_);
    DeleteObject(bitmap_);
}

LRESULT CALLBACK Picture::procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* picture = static_cast<Picture*>(forMessage(handle, message, lParam));
    if (picture && message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(handle, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, picture->brush_);
        return 1;
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

}  // namespace gui
