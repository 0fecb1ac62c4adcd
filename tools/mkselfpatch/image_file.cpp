#include "tools/mkselfpatch/image_file.h"

#include <algorithm>
#include <cstdlib>

// stb's implementations, compiled here once: only the PNG and BMP readers, from memory.
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_THREAD_LOCALS
#define STBI_NO_LINEAR
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace mkselfpatch {

namespace {

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool isPng(const std::vector<uint8_t>& bytes) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::equal(signature, signature + 8, bytes.begin());
}

patch::Status decodeImage(const std::vector<uint8_t>& bytes, RgbaImage& image) {
    const bool bmp = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
    if (!isPng(bytes) && !bmp) 
        return patch::invalid("it is neither a PNG nor a BMP file");
    if (bytes.size() > size_t(INT32_MAX)) 
        return patch::invalid("it is too large");
    int width = 0, height = 0, channels = 0;
    // The pixels of a larger image would take more memory than the tool may have.
    constexpr int64_t maxPixels = int64_t{1} << 26;
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) &&
        int64_t{width} * height > maxPixels) 
        return patch::invalid("it is too large (" + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels; at most " + std::to_string(maxPixels) + " pixels)");
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                            &channels, 4);
    if (pixels == nullptr) 
        return patch::invalid(std::string("it cannot be read as a ") + (bmp ? "BMP" : "PNG") + " image (" +
                  stbi_failure_reason() + ")");
    image.width = width;
    image.height = height;
    image.pixels.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return {};
}

std::vector<uint8_t> encodePng(const RgbaImage& image) {
    std::vector<uint8_t> out;
    stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4);
    return out;
}

void fitInto(const RgbaImage& image, int width, int height, int& fittedWidth, int& fittedHeight) {
    const double scale = std::min(double(width) / image.width, double(height) / image.height);
    // Rounded to the nearest whole pixel; the sizes are positive.
    fittedWidth = std::clamp(static_cast<int>(image.width * scale + 0.5), 1, width);
    fittedHeight = std::clamp(static_cast<int>(image.height * scale + 0.5), 1, height);
}

}  // namespace mkselfpatch
