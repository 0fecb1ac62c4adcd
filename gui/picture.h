// A picture control: a bordered child window whose background brush is a bitmap from the
// program's resources, so the picture fills it. It owns the bitmap and the brush.
#pragma once
#include "gui/window.h"

namespace gui {

class Picture : public Window {
public:
    Picture(Window& parent, int x, int y, int width, int height, const char* bitmapResource);
    ~Picture() override;

private:
    static LRESULT CALLBACK procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

    HBITMAP bitmap_;
    HBRUSH brush_;
};

}  // namespace gui
