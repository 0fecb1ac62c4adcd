#include "shell/text_decoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// UTF-16 of the text, little- or big-endian, after its byte order mark.
std::string utf16(const std::u16string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

const std::string polish = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87";  // "Zażółć"
const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC";           // "日本"
const std::string emoji = "\xF0\x9F\x98\x80";                      // U+1F600, a surrogate pair in UTF-16

struct Case {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
    std::string shown;
};

TEST(TextDecoding, DecodesEachEncodingAndLineEnd) {
    const Case cases[] = {
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + polish + "\r\n" + japanese, TextEncoding::Utf8,
         polish + "\r\n" + japanese},
        {"UTF-8 with a byte order mark, ASCII only", "\xEF\xBB\xBFplain", TextEncoding::Utf8, "plain"},
        {"UTF-8 without one", polish + "\n" + japanese + "\n" + emoji, TextEncoding::Utf8,
         polish + "\r\n" + japanese + "\r\n" + emoji},
        {"UTF-16, little-endian", utf16(u"Za\u017C\u00F3\u0142\u0107\n\u65E5\u672C\U0001F600", false),
         TextEncoding::Utf16LittleEndian, polish + "\r\n" + japanese + emoji},
        {"UTF-16, big-endian", utf16(u"Za\u017C\u00F3\u0142\u0107\r\n\u65E5\u672C", true),
         TextEncoding::Utf16BigEndian, polish + "\r\n" + japanese},
        {"UTF-16 with an odd last byte", utf16(u"ab", false) + "c", TextEncoding::Utf16LittleEndian, "ab"},
        {"UTF-16 up to its first zero character", utf16(u"ab", false) + std::string("\0\0cd", 4) ,
         TextEncoding::Utf16LittleEndian, "ab"},
        // Windows-1252 stands in for the system code page natively.
        {"the code page: bytes that are no UTF-8", "Caf\xE9 \x80 5\r\n", TextEncoding::CodePage,
         "Caf\xC3\xA9 \xE2\x82\xAC 5\r\n"},
        {"the code page: an overlong form", "a\xC0\xAFz", TextEncoding::CodePage, "a\xC3\x80\xC2\xAFz"},
        {"the code page: a UTF-8 surrogate", "\xED\xA0\x80", TextEncoding::CodePage, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"the code page: a cut sequence", "ab\xC5", TextEncoding::CodePage, "ab\xC3\x85"},
        {"ASCII", "one\ntwo\r\nthree\rfour", TextEncoding::CodePage, "one\r\ntwo\r\nthree\rfour"},
        {"up to the first zero byte", std::string("top\n\0\xFF\xFE", 7), TextEncoding::CodePage, "top\r\n"},
        {"UTF-8 before a zero byte, anything after it", polish + std::string("\0\xFF", 2), TextEncoding::Utf8,
         polish},
        {"empty", "", TextEncoding::CodePage, ""},
        {"line ends only", "\n\n\r\n", TextEncoding::CodePage, "\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectTextEncoding(c.bytes), c.encoding) << c.what;
        EXPECT_EQ(DecodeText(c.bytes), c.shown) << c.what;
    }
}

}  // namespace
