/*
 * Paints two pictures as functions from a position to a colour and packs them into the bytes of a
 * bitmap file and an icon file. For a pixel, sample averages nine calls of picturePixel or
 * iconPixel, and putPixel appends the result. Both paint functions work from back to front, each
 * layer mixing into or replacing the colour so far, so the order of their steps decides what
 * covers what. The headers are written before the pixels, so their sizes are computed from the
 * dimensions.
 */
#include "tools/picture/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct Colour {
    float r, g, b;
};

// The clamp lets callers pass ratios outside 0 to 1. The sun's reflection relies on it: more than
// 40 rows below the horizon its ratio is negative and the floor stays as it is.
Colour mix(Colour a, Colour b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour hex(uint32_t rgb) {
    return {float(rgb >> 16 & 0xFF), float(rgb >> 8 & 0xFF), float(rgb & 0xFF)};
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A positive height declares the rows to be stored bottom-up, which is why both writers count y
// down.
void putInfoHeader(std::vector<uint8_t>& out, int32_t width, int32_t height, uint32_t imageBytes) {
    put32(out, 40);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));
    put16(out, 1);   // planes
    put16(out, 24);  // bits per pixel
    put32(out, 0);   // BI_RGB: uncompressed
    put32(out, imageBytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
}

// 5 x 7 capitals for the texts on the picture; each row's low five bits, leftmost pixel first.
struct Glyph {
    char letter;
    uint8_t rows[7];
};
const Glyph glyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'-', {0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00}},
};

bool glyphPixel(char letter, int column, int row) {
    for (const Glyph& glyph : glyphs) {
        // Column 0 is bit 4. For 'L', row 0 is 0x10, and 0x10 >> 4 gives 1 for column 0, while the
        // other columns give 0. `column` must be 0 to 4 and `row` 0 to 6.
        if (glyph.letter == letter) return glyph.rows[row] >> (4 - column) & 1;
    }
    // A character without a glyph is blank; the spaces in the subtitle depend on this.
    return false;
}

// Whether (x, y) lies on text drawn with its top-left corner at (left, top), each font pixel
// scale x scale pixels, one font pixel between letters.
bool onText(const char* text, float left, float top, float scale, float x, float y) {
    // A plain cast would round -0.5 to 0 and so draw a further strip to the left of the text;
    // floor gives -1, which is rejected below.
    int column = int(std::floor((x - left) / scale));
    int row = int(std::floor((y - top) / scale));
    if (column < 0 || row < 0 || row >= 7) return false;
    int letter = column / 6;
    // A letter takes six columns, the last one the gap: column 13 is column 1 of letter 2, and
    // column 17 is the gap after it.
    if (letter >= int(std::strlen(text)) || column % 6 == 5) return false;
    return glyphPixel(text[letter], column % 6, row);
}

// The last letter has no gap after it: nine letters at scale 4 give (9 * 6 - 1) * 4 = 212 pixels.
float textWidth(const char* text, float scale) { return (float(std::strlen(text)) * 6 - 1) * scale; }

// PictureBitmapFile holds the same size as integers, so the two must change together.
const float pictureWidth = 320, pictureHeight = 224;
const float horizon = 150;
const float sunX = 160, sunY = 112, sunRadius = 58;
const char* const title = "SELFPATCH";
const char* const subtitle = "SELF-APPLYING IPS PATCH";
const float titleScale = 4, subtitleScale = 1;
const float titleTop = 12, subtitleTop = 46;

// Height of the mountain range above the horizon at x.
float ridge(float x) {
    float h = 10 + 9 * std::sin(x * 0.045f) + 6 * std::sin(x * 0.11f + 1.3f) + 3 * std::sin(x * 0.27f + 0.4f);
    // A valley where the sun sets.
    float valley = std::exp(-(x - sunX) * (x - sunX) / (2 * 38 * 38));
    // At the sun's centre the height shrinks to 0.15 of itself. The sines can bring h down to -8,
    // so the minimum keeps a strip of land above the horizon.
    return std::max(2.0f, h * (1 - 0.85f * valley));
}

// Small deterministic hash for the stars.
float hash(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f;
}

Colour sky(float x, float y) {
    Colour top = hex(0x0B0F2E), middle = hex(0x3A1560), low = hex(0xC2366F);
    float t = y / horizon;
    Colour c = t < 0.6f ? mix(top, middle, t / 0.6f) : mix(middle, low, (t - 0.6f) / 0.4f);
    // Stars are chosen by whole pixel, so the nine samples of a pixel agree and averaging does not
    // dim the star. The swapped arguments in the second hash give a brightness separate from the
    // value that passed the threshold.
    int px = int(x), py = int(y);
    if (y < horizon - 40 && hash(px, py) > 0.9965f) {
        c = mix(c, hex(0xFFFFFF), 0.5f + 0.5f * hash(py, px));
    }
    return c;
}

Colour sun(float y, Colour behind, bool& hit, float x) {
    float dx = x - sunX, dy = y - sunY;
    // `hit` stays false in the gaps between the stripes as well as outside the disc, so the caller
    // lays its glow over both.
    hit = false;
    if (dx * dx + dy * dy > sunRadius * sunRadius) return behind;
    // Stripes cut into the lower half, wider toward the bottom.
    float below = (y - (sunY - 4)) / sunRadius;
    if (below > 0) {
        float period = 9;
        // The gap grows within a fixed period of 9 rows: at y = 112 it is 4 / 58 * 4.5, about 0.3
        // rows, and at the horizon 42 / 58 * 4.5, about 3.3.
        float gap = below * 4.5f;
        if (std::fmod(y - sunY + 4, period) < gap) return behind;
    }
    hit = true;
    return mix(hex(0xFFE66B), hex(0xFF3D7F), (y - (sunY - sunRadius)) / (2 * sunRadius));
}

Colour floorAt(float x, float y) {
    float depth = (y - horizon) / (pictureHeight - horizon);  // 0 at the horizon, 1 at the bottom
    Colour base = mix(hex(0x2A0B45), hex(0x12051F), depth);
    // Perspective: screen row y shows world distance 1 / (y - horizon).
    float z = 120.0f / (y - horizon + 0.5f);
    // The distance from one half is greatest, 0.5, where z is whole, so the cross lines lie there.
    // z falls from 240 at the horizon to about 1.6 at the bottom; the 0.5 in its divisor prevents
    // a division by zero.
    float line = std::fabs(std::fmod(z + 100.0f, 1.0f) - 0.5f);
    float worldX = (x - sunX) * z / 40.0f;
    // The extra half puts the lines at half-integer worldX, so the sun's centre falls between two
    // of them. The 1000 keeps fmod's argument positive, as worldX goes down to -960 at the left
    // edge.
    float column = std::fabs(std::fmod(worldX + 1000.5f, 1.0f) - 0.5f);
    float thickness = 0.06f + 0.04f * depth;
    // Cross lines thin out with distance, at z = 12 to a quarter of their thickness, because they
    // crowd together toward the horizon.
    float glow = std::max(line > 0.5f - thickness * std::min(1.0f, 3.0f / z) ? 1.0f : 0.0f,
                          column > 0.5f - thickness ? 1.0f : 0.0f);
    Colour grid = mix(hex(0xFF4FD8), hex(0x7BE3FF), depth);
    Colour c = mix(base, grid, glow * (0.3f + 0.4f * depth));
    // Haze near the horizon.
    return mix(hex(0xC2366F), c, std::min(1.0f, depth * 6));
}

Colour picturePixel(float x, float y) {
    Colour c;
    if (y >= horizon) {
        c = floorAt(x, y);
        // The sun's reflection on the floor.
        float dx = std::fabs(x - sunX);
        if (dx < sunRadius * 0.8f && int(y) % 3 == 0) {
            c = mix(c, hex(0xFF6FA0), 0.35f * (1 - dx / (sunRadius * 0.8f)) * (1 - (y - horizon) / 40));
        }
    } else {
        c = sky(x, y);
        bool onSun;
        c = sun(y, c, onSun, x);
        if (!onSun) {
            float dx = x - sunX, dy = y - sunY;
            // Inside the gaps of the sun the distance is below the radius and the exponential
            // exceeds 1, so it is capped on the next line.
            float glow = std::exp(-(std::sqrt(dx * dx + dy * dy) - sunRadius) / 18.0f);
            c = mix(c, hex(0xFF5E8A), 0.45f * std::min(1.0f, glow));
        }
        // Drawn after the sun and its glow, so that the mountains stand in front of them.
        if (y > horizon - ridge(x)) c = mix(hex(0x1B0730), hex(0x3B0E52), (horizon - y) / 20);
    }

    float titleLeft = (pictureWidth - textWidth(title, titleScale)) / 2;
    float subtitleLeft = (pictureWidth - textWidth(subtitle, subtitleScale)) / 2;
    // The shadow comes first so that the title covers it where they overlap.
    if (onText(title, titleLeft + 2, titleTop + 2, titleScale, x, y)) c = mix(c, hex(0x000000), 0.6f);
    if (onText(title, titleLeft, titleTop, titleScale, x, y)) {
        c = mix(hex(0xFFFFFF), hex(0x8FEFFF), (y - titleTop) / (7 * titleScale));
    }
    if (onText(subtitle, subtitleLeft, subtitleTop, subtitleScale, x, y)) c = hex(0xFFB8E0);
    return c;
}

// Supersampled 3 x 3 per pixel.
template <class Paint>
Colour sample(Paint paint, int x, int y) {
    Colour sum = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The offsets 1/6, 1/2 and 5/6 stay inside the pixel, so int(x) in a paint function
            // still gives the pixel's own column.
            Colour c = paint(float(x) + (float(i) + 0.5f) / 3, float(y) + (float(j) + 0.5f) / 3);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
    }
    return {sum.r / 9, sum.g / 9, sum.b / 9};
}

// The added half makes the cast round to nearest. The clamp must come before the cast, since
// converting a float out of range is undefined.
uint8_t channel(float v) { return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

// Bitmaps store blue, green, red.
void putPixel(std::vector<uint8_t>& out, Colour c) {
    out.push_back(channel(c.b));
    out.push_back(channel(c.g));
    out.push_back(channel(c.r));
}

// The icon: a round badge with the sun and grid of the picture, and a sticking plaster across.
bool onIcon(int x, int y) {
    float dx = float(x) + 0.5f - 16, dy = float(y) + 0.5f - 16;
    // Judged once per pixel, at its centre, because the mask has just one bit for it. Image and
    // mask both ask here and so agree on the outline.
    return dx * dx + dy * dy <= 15.8f * 15.8f;
}

Colour iconPixel(float x, float y) {
    // Badge: the picture's sunset in small.
    Colour c = y < 19 ? mix(hex(0x1A1247), hex(0xC2366F), y / 19) : mix(hex(0x2A0B45), hex(0x12051F), (y - 19) / 13);
    float sx = x - 16, sy = y - 15;
    if (y < 19 && sx * sx + sy * sy < 8.5f * 8.5f) c = mix(hex(0xFFE66B), hex(0xFF3D7F), (y - 6.5f) / 12.5f);
    if (y >= 19 && std::fmod(y - 19, 4.0f) < 1.0f) c = mix(c, hex(0xFF4FD8), 0.7f);
    // Plaster: a rounded band from lower left to upper right.
    float u = (x - 16 + (y - 16)) * 0.7071f;  // across the band
    float v = (x - 16 - (y - 16)) * 0.7071f;  // along the band
    float along = std::fabs(v), across = std::fabs(u);
    float halfLength = 14, halfWidth = 4.6f;
    // Zero along the straight part, up to 14 - 4.6 = 9.4 from the middle; beyond it the test below
    // describes a half circle, which rounds the ends.
    float qx = std::max(along - (halfLength - halfWidth), 0.0f);
    if (qx * qx + across * across <= halfWidth * halfWidth) {
        c = hex(0xF0C48A);
        if (along < 4.2f) {
            c = hex(0xFBE6C4);
            // Dots repeat every 2.4 units in both directions; adding 100 keeps fmod's argument
            // positive on the left and upper sides.
            float dotU = std::fmod(u + 100.0f, 2.4f) - 1.2f, dotV = std::fmod(v + 100.0f, 2.4f) - 1.2f;
            if (dotU * dotU + dotV * dotV < 0.3f) c = hex(0xD9A86A);
        }
    }
    // A dark rim around the badge.
    float r = std::sqrt((x - 16) * (x - 16) + (y - 16) * (y - 16));
    // The plaster ends 14 from the centre, so the rim does not touch it.
    if (r > 14.5f) c = mix(c, hex(0x0B0F2E), 0.8f);
    return c;
}

}  // namespace

std::vector<uint8_t> PictureBitmapFile() {
    const int width = 320, height = 224;
    // Bitmap rows must fill a multiple of four bytes. 320 * 3 = 960 does, so no padding is
    // written; another width could need some.
    const uint32_t pixelBytes = width * height * 3;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, 14 + 40 + pixelBytes);
    put32(out, 0);
    put32(out, 14 + 40);
    putInfoHeader(out, width, height, pixelBytes);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) putPixel(out, sample(picturePixel, x, y));
    }
    return out;
}

std::vector<uint8_t> IconFile() {
    const int size = 32;
    // The mask has one bit per pixel, so a row of 32 takes four bytes and needs no padding.
    const uint32_t colourBytes = size * size * 3, maskBytes = size * 4;
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);  // an icon
    put16(out, 1);  // one image
    out.push_back(size);
    out.push_back(size);
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);
    put16(out, 24);
    put32(out, 40 + colourBytes + maskBytes);
    // The image follows the 6-byte file head and this single 16-byte entry.
    put32(out, 6 + 16);
    // The image's height counts the colour rows and the mask rows.
    putInfoHeader(out, size, size * 2, colourBytes + maskBytes);
    for (int y = size - 1; y >= 0; --y) {
        // Pixels outside the badge must be black: Windows combines the colours with the background
        // by XOR where the mask is set, and black leaves it unchanged.
        for (int x = 0; x < size; ++x) putPixel(out, onIcon(x, y) ? sample(iconPixel, x, y) : Colour{0, 0, 0});
    }
    for (int y = size - 1; y >= 0; --y) {
        uint32_t bits = 0;  // 1 = transparent
        for (int x = 0; x < size; ++x) {
            if (!onIcon(x, y)) bits |= 0x80000000u >> x;
        }
        // The highest byte goes first, unlike in put32, because the leftmost pixel is the top bit
        // of the row's first byte.
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(bits >> shift));
    }
    return out;
}
