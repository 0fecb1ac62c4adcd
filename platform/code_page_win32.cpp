/*
 * Converts code page text to UTF-8 by way of UTF-16, calling the system once to measure and once
 * to convert.
 */
#include "platform/code_page.h"

#include <climits>
#include <windows.h>

#include "platform/unicode.h"

namespace platform {

std::string fromSystemCodePage(std::string_view text) {
    // The system call takes its length as an int and fails on a length of 0.
    if (text.empty() || text.size() > INT_MAX) return std::string();
    const int size = static_cast<int>(text.size());
    // With an explicit length no terminator is counted, so the string gets exactly the converted
    // characters.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (length <= 0) return std::string();
    Utf16 wide(static_cast<size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, text.data(), size, &wide[0], length) != length) return std::string();
    return toUtf8(wide);
}

}  // namespace platform
