#include "tools/mkselfpatch/resize.h"

#include <algorithm>
#include <cstddef>

namespace mkselfpatch {

namespace {

// One source pixel's part in an output pixel along one axis.
struct Tap {
    int source;
    float weight;
};

// For each of the `to` output positions, the taps over the `from` source positions; the weights
// of each output position add up to 1.
std::vector<std::vector<Tap>> tapsFor(int from, int to) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
    const double scale = double(from) / to;  // source pixels per output pixel
    for (int out = 0; out < to; ++out) {
        std::vector<Tap>& list = taps[static_cast<std::size_t>(out)];
        if (scale >= 1) {
            // The source span [start, end) that the output pixel covers, each pixel by its overlap.
            const double start = out * scale, end = start + scale;
            for (int source = static_cast<int>(start); source < from && source < end; ++source) {
                const double overlap = std::min<double>(end, source + 1) - std::max<double>(start, source);
                if (overlap > 0) list.push_back({source, float(overlap / scale)});
            }
        } else {
            // The output pixel's centre among the source pixels' centres, held to the edge ones.
            const double centre = std::clamp((out + 0.5) * scale - 0.5, 0.0, double(from - 1));
            const int left = static_cast<int>(centre);
            const double right = centre - left;
            list.push_back({left, float(1 - right)});
            if (right > 0) list.push_back({left + 1, float(right)});
        }
    }
    return taps;
}

// Pixels of four floats each, colours multiplied by alpha.
using Plane = std::vector<float>;

Plane premultiplied(const RgbaImage& image) {
    Plane plane(image.pixels.size());
    for (std::size_t at = 0; at < image.pixels.size(); at += 4) {
        const float alpha = image.pixels[at + 3] / 255.0f;
        for (std::size_t c = 0; c < 3; ++c) plane[at + c] = image.pixels[at + c] * alpha;
        plane[at + 3] = image.pixels[at + 3];
    }
    return plane;
}

uint8_t toByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

}  // namespace

RgbaImage resizedImage(const RgbaImage& image, int width, int height) {
    if (width == image.width && height == image.height) return image;
    const auto across = tapsFor(image.width, width);
    const auto down = tapsFor(image.height, height);
    const Plane source = premultiplied(image);

    // Rows first: image.height rows of the new width.
    Plane rows(std::size_t(width) * std::size_t(image.height) * 4, 0.0f);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < width; ++x)
            for (const Tap& tap : across[std::size_t(x)])
                for (std::size_t c = 0; c < 4; ++c)
                    rows[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + c] +=
                        tap.weight * source[(std::size_t(y) * std::size_t(image.width) + std::size_t(tap.source)) * 4 + c];

    RgbaImage out;
    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float pixel[4] = {0, 0, 0, 0};
            for (const Tap& tap : down[std::size_t(y)])
                for (std::size_t c = 0; c < 4; ++c)
                    pixel[c] += tap.weight * rows[(std::size_t(tap.source) * std::size_t(width) + std::size_t(x)) * 4 + c];
            uint8_t* to = &out.pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            const float alpha = pixel[3];
            for (std::size_t c = 0; c < 3; ++c) to[c] = alpha > 0 ? toByte(pixel[c] * 255.0f / alpha) : 0;
            to[3] = toByte(alpha);
        }
    return out;
}

}  // namespace mkselfpatch
