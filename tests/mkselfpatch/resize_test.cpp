// Scaling the author's pictures and icons: averages when shrinking, interpolation when growing,
// and transparent pixels that lend no colour.
#include "tools/mkselfpatch/resize.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using mkselfpatch::RgbaImage;

// A one-row image of grey pixels, opaque.
RgbaImage greyRow(const std::vector<uint8_t>& levels) {
    RgbaImage image;
    image.width = int(levels.size());
    image.height = 1;
    for (uint8_t level : levels) image.pixels.insert(image.pixels.end(), {level, level, level, 255});
    return image;
}

std::vector<uint8_t> reds(const RgbaImage& image) {
    std::vector<uint8_t> out;
    for (size_t at = 0; at < image.pixels.size(); at += 4) out.push_back(image.pixels[at]);
    return out;
}

TEST(Resize, ShrinksByAveragingAndGrowsByInterpolating) {
    struct Case {
        std::vector<uint8_t> levels;
        int width;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {{0, 0, 255, 255}, 2, {0, 255}},           // whole pixels into one
        {{0, 255}, 1, {128}},                      // the average, rounded
        {{0, 90, 180}, 2, {30, 150}},              // a pixel and a half each
        {{0, 255}, 4, {0, 64, 191, 255}},          // between the centres, held at the edges
        {{10, 20, 30}, 3, {10, 20, 30}},           // the same size
    };
    for (const Case& c : cases) {
        const RgbaImage out = mkselfpatch::resizedImage(greyRow(c.levels), c.width, 1);
        ASSERT_EQ(out.width, c.width);
        ASSERT_EQ(out.height, 1);
        EXPECT_EQ(reds(out), c.expected) << "from " << c.levels.size() << " to " << c.width;
    }
}

TEST(Resize, ScalesBothWays) {
    // Two rows, top black and bottom white, into one row of half the width.
    RgbaImage image;
    image.width = 2;
    image.height = 2;
    image.pixels = {0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    const RgbaImage out = mkselfpatch::resizedImage(image, 1, 1);
    EXPECT_EQ(out.pixels, (std::vector<uint8_t>{128, 128, 128, 255}));
}

TEST(Resize, TransparentPixelsLendNoColour) {
    RgbaImage image;
    image.width = 2;
    image.height = 1;
    image.pixels = {200, 0, 0, 255, 0, 255, 0, 0};  // opaque red beside fully transparent green
    const RgbaImage out = mkselfpatch::resizedImage(image, 1, 1);
    EXPECT_EQ(out.pixels, (std::vector<uint8_t>{200, 0, 0, 128}));

    image.pixels = {200, 0, 0, 0, 0, 255, 0, 0};  // nothing opaque: transparent black
    EXPECT_EQ(mkselfpatch::resizedImage(image, 1, 1).pixels, (std::vector<uint8_t>{0, 0, 0, 0}));
}

}  // namespace
