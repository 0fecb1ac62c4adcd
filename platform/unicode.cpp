#include "platform/unicode.h"

namespace platform {

namespace {

const char32_t replacement = 0xFFFD;

void putUtf16(Utf16& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<Utf16Unit>(codePoint));
        return;
    }
    codePoint -= 0x10000;
    out.push_back(static_cast<Utf16Unit>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<Utf16Unit>(0xDC00 + (codePoint & 0x3FF)));
}

void putUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

bool isLeadSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isTrailSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

Utf16 toUtf16(std::string_view utf8) {
    Utf16 out;
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The sequence's length, the lead's bits, and the range its second byte must lie in
        // (which rules out overlong forms and code points above U+10FFFF). ED 80 to ED BF is
        // allowed whole: ED A0 to ED BF are the three-byte forms of lone surrogates.
        size_t length = 0;
        char32_t codePoint = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            out.push_back(static_cast<Utf16Unit>(replacement));
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < n && end - i < length) {
            const unsigned char next = static_cast<unsigned char>(utf8[end]);
            if (next < low || next > high) break;
            codePoint = (codePoint << 6) | (next & 0x3F);
            low = 0x80;
            high = 0xBF;
            ++end;
        }
        // A piece cut short is replaced as a whole; the byte that cut it starts the next piece.
        putUtf16(out, end - i == length ? codePoint : replacement);
        i = end;
    }
    return out;
}

std::string toUtf8(Utf16View utf16) {
    std::string out;
    out.reserve(utf16.size());
    const size_t n = utf16.size();
    for (size_t i = 0; i < n;) {
        const char32_t unit = static_cast<char16_t>(utf16[i]);
        if (isLeadSurrogate(unit) && i + 1 < n && isTrailSurrogate(static_cast<char16_t>(utf16[i + 1]))) {
            const char32_t trail = static_cast<char16_t>(utf16[i + 1]);
            putUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (trail - 0xDC00));
            i += 2;
        } else {
            // A lone surrogate keeps its three-byte form, so the name comes back unchanged.
            putUtf8(out, unit);
            ++i;
        }
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        size_t length;
        unsigned char low = 0x80, high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (bytes.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if (next < low || next > high) return false;
            low = 0x80;
            high = 0xBF;
        }
        i += length;
    }
    return true;
}

}  // namespace platform
