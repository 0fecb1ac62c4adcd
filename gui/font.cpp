/*
 * Ties a GDI font to an object's lifetime: the constructor creates it at normal weight, the
 * destructor deletes it.
 */
#include "gui/font.h"

#include "platform/unicode.h"

namespace gui {

Font::Font(const char* face, int height)
    : handle_(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, platform::toUtf16(face).c_str())) {}

Font::~Font() { DeleteObject(handle_); }

}  // namespace gui
