// UTF-8 <-> UTF-16 (platform/unicode.h): well-formed text both ways, lone surrogates kept in their
// three-byte form both ways, and each ill-formed piece of UTF-8 replaced by one U+FFFD.
#include "platform/unicode.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using platform::Utf16;
using platform::Utf16Unit;

Utf16 units(std::initializer_list<char16_t> list) {
    Utf16 out;
    for (char16_t u : list) out.push_back(static_cast<Utf16Unit>(u));
    return out;
}

std::string hexOf(const std::string& bytes) {
    std::string out;
    const char* digits = "0123456789ABCDEF";
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
        out += ' ';
    }
    return out;
}

std::string hexOf(const Utf16& text) {
    std::string out;
    const char* digits = "0123456789ABCDEF";
    for (Utf16Unit unit : text) {
        const unsigned u = static_cast<char16_t>(unit);
        for (int shift = 12; shift >= 0; shift -= 4) out += digits[(u >> shift) & 15];
        out += ' ';
    }
    return out;
}

struct Both {
    const char* what;
    std::string utf8;
    Utf16 utf16;
};

// Each converts to the other exactly, in both directions.
const Both bothWays[] = {
    {"empty", "", units({})},
    {"ASCII", "fix.exe", units({'f', 'i', 'x', '.', 'e', 'x', 'e'})},
    {"a zero byte inside", std::string("a\0b", 3), units({'a', 0, 'b'})},
    {"two bytes", "\xC5\x81\xC3\xB3" "d\xC5\xBA", units({0x0141, 0x00F3, 'd', 0x017A})},  // Łódź
    {"three bytes", "\xE6\x97\xA5\xE6\x9C\xAC", units({0x65E5, 0x672C})},                 // 日本
    {"four bytes: a surrogate pair", "\xF0\x9F\x98\x80", units({0xD83D, 0xDE00})},       // U+1F600
    {"the edges of each length", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
     units({0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0xD800, 0xDC00, 0xDBFF, 0xDFFF})},
    {"just below the surrogates", "\xED\x9F\xBF", units({0xD7FF})},
    {"U+FFFD itself", "\xEF\xBF\xBD", units({0xFFFD})},
    {"a lone lead surrogate", "a\xED\xA0\x80z", units({'a', 0xD800, 'z'})},
    {"a lone trail surrogate", "a\xED\xBF\xBFz", units({'a', 0xDFFF, 'z'})},
    {"a lead surrogate at the end", "x\xED\xAF\xBF", units({'x', 0xDBFF})},
    {"a lead surrogate before a non-surrogate", "\xED\xA0\xBD" "A", units({0xD83D, 'A'})},
    {"trail then lead: two lone ones", "\xED\xB8\x80\xED\xA0\xBD", units({0xDE00, 0xD83D})},
    {"two lead surrogates, then a pair", "\xED\xA0\x80\xF0\x9F\x98\x80", units({0xD800, 0xD83D, 0xDE00})},
};

TEST(Unicode, WellFormedTextConvertsBothWays) {
    for (const Both& c : bothWays) {
        EXPECT_EQ(hexOf(platform::toUtf16(c.utf8)), hexOf(c.utf16)) << c.what;
        EXPECT_EQ(hexOf(platform::toUtf8(c.utf16)), hexOf(c.utf8)) << c.what;
    }
}

// Lead then trail surrogate, each in its three-byte form: toUtf8 never writes this (it writes
// the pair's four bytes), and it reads as the pair.
TEST(Unicode, SurrogateFormsInARowMakeAPair) {
    EXPECT_EQ(hexOf(platform::toUtf16("\xED\xA0\xBD\xED\xB8\x80")), hexOf(units({0xD83D, 0xDE00})));
    EXPECT_EQ(hexOf(platform::toUtf8(units({0xD83D, 0xDE00}))), hexOf(std::string("\xF0\x9F\x98\x80")));
}

struct IllFormed {
    const char* what;
    std::string utf8;
    Utf16 utf16;
};

const char16_t R = 0xFFFD;

// Each maximal ill-formed piece is one U+FFFD; the byte that ends a piece starts the next.
const IllFormed illFormed[] = {
    {"a stray continuation byte", "a\x80z", units({'a', R, 'z'})},
    {"two stray continuation bytes", "\x80\xBF", units({R, R})},
    {"C0 and C1 can only be overlong", "\xC0\x80\xC1\xBF", units({R, R, R, R})},
    {"an overlong three-byte form", "\xE0\x80\x80", units({R, R, R})},
    {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", units({R, R, R, R})},
    {"above U+10FFFF", "\xF4\x90\x80\x80", units({R, R, R, R})},
    {"lead bytes F5 to FF", "\xF5\xF8\xFE\xFF", units({R, R, R, R})},
    {"a two-byte form cut at the end", "ab\xC5", units({'a', 'b', R})},
    {"a three-byte form cut at the end", "\xE6\x97", units({R})},
    {"a four-byte form cut at the end", "\xF0\x9F\x98", units({R})},
    {"a form cut by ASCII", "\xE6\x97" "A", units({R, 'A'})},
    {"a form cut by a new lead", "\xF0\x9F\xE6\x97\xA5", units({R, 0x65E5})},
    {"a lead byte alone before a valid form", "\xC5\xC5\x81", units({R, 0x0141})},
};

TEST(Unicode, EachIllFormedPieceBecomesOneReplacement) {
    for (const IllFormed& c : illFormed) EXPECT_EQ(hexOf(platform::toUtf16(c.utf8)), hexOf(c.utf16)) << c.what;
}

// Every sequence of 16-bit units the system can give (any file name) comes back unchanged: all
// units one by one, and every pairing of the surrogate edges.
TEST(Unicode, EverySystemNameComesBackUnchanged) {
    Utf16 all;
    for (unsigned u = 1; u <= 0xFFFF; ++u) all.push_back(static_cast<Utf16Unit>(u));
    EXPECT_EQ(platform::toUtf16(platform::toUtf8(all)), all);
    const char16_t edges[] = {'a', 0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFF};
    for (char16_t first : edges)
        for (char16_t second : edges)
            for (char16_t third : edges) {
                const Utf16 name = units({first, second, third});
                EXPECT_EQ(hexOf(platform::toUtf16(platform::toUtf8(name))), hexOf(name));
            }
}

}  // namespace
