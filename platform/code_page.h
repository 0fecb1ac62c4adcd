// Text in the system code page (CP_ACP): the single-byte text that patch authors ship, such as
// BaseName.txt, which the system would show through its ANSI functions. POSIX builds (tools and
// tests) read such text as Windows-1252.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// Converts text in the system code page to UTF-8; every byte is some character there. Returns an
// empty string when the system cannot convert it.
std::string fromSystemCodePage(std::string_view text);

}  // namespace platform
