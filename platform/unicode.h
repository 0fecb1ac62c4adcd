// UTF-8 and UTF-16, the one place where text changes between the two. Inside the code every path
// and every text is UTF-8; the Windows side converts at the system's wide (W) functions.
//
// The system's file names are sequences of 16-bit units that need not be valid UTF-16: an unpaired
// surrogate is a legal part of a Windows file name. So that every name the system gives comes back
// to it unchanged, a lone surrogate becomes its own three-byte form (ED A0 80 to ED BF BF, as
// generalised UTF-8 writes it) and that form becomes the surrogate again (two such forms in a row,
// lead then trail, which toUtf8 never writes, make a pair). Other bytes that are not
// UTF-8 (stray continuation bytes, truncated or overlong sequences, lead bytes F5 to FF, code
// points above U+10FFFF) can only come from outside the system's text; each maximal ill-formed
// piece becomes one U+FFFD, the replacement character, as the Unicode standard recommends.
#pragma once
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// A UTF-16 code unit as the system's wide functions take it: wchar_t where it has 16 bits
// (Windows), char16_t elsewhere, where the tests run.
using Utf16Unit = std::conditional_t<sizeof(wchar_t) == 2, wchar_t, char16_t>;
using Utf16 = std::basic_string<Utf16Unit>;
using Utf16View = std::basic_string_view<Utf16Unit>;

Utf16 toUtf16(std::string_view utf8);
std::string toUtf8(Utf16View utf16);

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogates (not even the forms
// toUtf8 writes for lone ones), no code points above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

}  // namespace platform
