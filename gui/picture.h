// A picture control: a bordered child window whose background brush is a bitmap from the
// program's resources, so the picture fills it. It owns the bitmap and the brush.
#pragma once
#include "gui/window.h"

namespace gui {

class Picture : public Window {
public:
    struct Settings {
        int x = 0, y = 0, width = 0, height = 0;  // in the parent's client coordinates
        const char* bitmapResource = "";  // a missing bitmap leaves the picture empty
    };
    Picture(Window& parent, const Settings& settings);
    ~Picture() override;

private:
    static LRESULT CALLBACK procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

    HBITMAP bitmap_;
    HBRUSH brush_;
};

}  // namespace gui
