#include "gui/font.h"

namespace gui {

Font::Font(const char* face, int height)
    : handle_(CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, face)) {}

Font::~Font() { DeleteObject(handle_); }

}  // namespace gui
