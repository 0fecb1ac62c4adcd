// A font that controls can use; it must outlive them (the form releases it after its window).
#pragma once
#include <windows.h>

#include "gui/object.h"

namespace gui {

class Font : public Object {
public:
    // Makes the font; height > 0 is the character cell height in logical units.
    Font(const char* face, int height);
    ~Font() override;
    HFONT handle() const { return handle_; }

private:
    HFONT handle_;
};

}  // namespace gui
