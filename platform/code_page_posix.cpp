#include "platform/code_page.h"

#include "platform/unicode.h"

namespace platform {

namespace {

// Windows-1252's characters for 0x80 to 0x9F; the five bytes it leaves undefined keep their
// value, as the system's conversion does. 0xA0 to 0xFF are U+00A0 to U+00FF.
const char16_t high1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// POSIX systems have no system code page; Windows-1252, the code page of Western European
// Windows, stands in for it.
std::string fromSystemCodePage(std::string_view text) {
    Utf16 wide;
    wide.reserve(text.size());
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        wide.push_back(static_cast<Utf16Unit>(byte >= 0x80 && byte < 0xA0 ? high1252[byte - 0x80] : byte));
    }
    return toUtf8(wide);
}

}  // namespace platform
