// Reading a text file an author or a player wrote, in whatever encoding Notepad and other editors
// save: UTF-8 with or without a byte order mark, UTF-16 with one, or single-byte text in the
// system code page. Portable: mkselfpatch reads the author's text with it too.
#pragma once
#include <string>
#include <string_view>

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, CodePage };

// UTF-8 with a byte order mark, or valid UTF-8 with bytes above 127: UTF-8. UTF-16 with a byte
// order mark: UTF-16 of that byte order. Anything else: the system code page.
TextEncoding DetectTextEncoding(std::string_view bytes);

// The text as UTF-8 without its byte order mark, up to its first zero character, with every line
// ending in CR LF (a lone LF becomes CR LF).
std::string DecodeText(std::string_view bytes);

// The text up to its first zero byte with every lone LF made CR LF.
std::string WithCrLf(std::string_view text);
