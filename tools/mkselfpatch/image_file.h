// Image files the author gives (PNG or BMP), decoded with stb_image and written as PNG with
// stb_image_write.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"

namespace mkselfpatch {

// Pixels in rows from the top, each red, green, blue, alpha.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// Whether the bytes begin as a PNG file does.
bool isPng(const std::vector<uint8_t>& bytes);

// Decodes a PNG or BMP file. Fails as Invalid, with the reason, otherwise.
patch::Status decodeImage(const std::vector<uint8_t>& bytes, RgbaImage& image);

// The image as a PNG file.
std::vector<uint8_t> encodePng(const RgbaImage& image);

// The largest size of the image's proportions that fits into width x height, at least 1 x 1.
void fitInto(const RgbaImage& image, int width, int height, int& fittedWidth, int& fittedHeight);

}  // namespace mkselfpatch
