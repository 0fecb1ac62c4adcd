#include "tools/mkselfpatch/icon_piece.h"

#include <algorithm>

#include "patch/pe_image.h"
#include "patch/pieces.h"
#include "tools/mkselfpatch/image_file.h"
#include "tools/mkselfpatch/resize.h"
#include "tools/mkselfpatch/markers.h"

namespace mkselfpatch {

namespace {

using Bytes = std::vector<uint8_t>;

// An icon image and the 12 bytes of its directory entry that the group repeats: width, height,
// colour count, reserved, planes (2), bits per pixel (2), size (4).
struct IconImage {
    uint8_t entry[12];
    Bytes data;
};

constexpr int sizes[] = {16, 24, 32, 48, 64, 256};
// Sizes up to this are stored as bitmaps, which every Windows reads; larger ones as PNG.
constexpr int largestBitmap = 64;

void describe(IconImage& image, int size, uint16_t bits) {
    image.entry[0] = image.entry[1] = static_cast<uint8_t>(size >= 256 ? 0 : size);
    image.entry[2] = image.entry[3] = 0;
    patch::writeLe16(image.entry + 4, 1);
    patch::writeLe16(image.entry + 6, bits);
    patch::writeLe32(image.entry + 8, static_cast<uint32_t>(image.data.size()));
}

// A square image as a 32-bit icon bitmap: the header (of twice the height), the pixels bottom-up
// in blue, green, red, alpha, then the mask, set where the image is transparent.
Bytes iconBitmap(const RgbaImage& square) {
    const int n = square.width;
    const size_t maskStride = size_t((n + 31) / 32 * 4);
    Bytes b(40, 0);
    patch::writeLe32(b.data(), 40);
    patch::writeLe32(b.data() + 4, static_cast<uint32_t>(n));
    patch::writeLe32(b.data() + 8, static_cast<uint32_t>(2 * n));
    patch::writeLe16(b.data() + 12, 1);
    patch::writeLe16(b.data() + 14, 32);
    patch::writeLe32(b.data() + 20, static_cast<uint32_t>(size_t(n) * n * 4 + maskStride * n));
    Bytes mask(maskStride * size_t(n), 0);
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            const uint8_t* p = &square.pixels[(size_t(y) * n + x) * 4];
            b.insert(b.end(), {p[2], p[1], p[0], p[3]});
            if (p[3] == 0) mask[size_t(n - 1 - y) * maskStride + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
    b.insert(b.end(), mask.begin(), mask.end());
    breakMarkers(b, 40);
    return b;
}

// The image fitted into a transparent square of `size` pixels, centred.
RgbaImage squareOf(const RgbaImage& image, int size) {
    int width = 0, height = 0;
    fitInto(image, size, size, width, height);
    const RgbaImage fitted = resizedImage(image, width, height);
    RgbaImage square;
    square.width = square.height = size;
    square.pixels.assign(size_t(size) * size * 4, 0);
    const int left = (size - width) / 2, top = (size - height) / 2;
    for (int y = 0; y < height; ++y)
        std::copy_n(&fitted.pixels[size_t(y) * width * 4], size_t(width) * 4,
                    &square.pixels[(size_t(y + top) * size + left) * 4]);
    return square;
}

patch::Status fromPng(const Bytes& file, std::vector<IconImage>& images) {
    RgbaImage image;
    if (const patch::Status decoded = decodeImage(file, image); !decoded.ok()) return decoded;
    for (int size : sizes) {
        const RgbaImage square = squareOf(image, size);
        IconImage icon;
        icon.data = size <= largestBitmap ? iconBitmap(square) : encodePng(square);
        describe(icon, size, 32);
        images.push_back(std::move(icon));
    }
    return {};
}

// An image of an .ico file: a PNG that decodes, or a bitmap whose header fits its size.
patch::Status wholeImage(const Bytes& data) {
    if (isPng(data)) {
        RgbaImage decoded;
        return decodeImage(data, decoded);
    }
    if (data.size() < 40 || patch::readLe32(data.data()) != 40)
        return patch::invalid("it is neither a PNG nor a bitmap");
    const int32_t width = static_cast<int32_t>(patch::readLe32(data.data() + 4));
    const int32_t height = static_cast<int32_t>(patch::readLe32(data.data() + 8)) / 2;
    const uint16_t bits = patch::readLe16(data.data() + 14);
    const uint32_t colours = patch::readLe32(data.data() + 32);
    if (width <= 0 || width > 1024 || height <= 0 || height > 1024 ||
        !(bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32) || patch::readLe32(data.data() + 16) != 0)
        return patch::invalid("its bitmap header is damaged");
    const uint64_t palette = bits <= 8 ? uint64_t(colours ? colours : 1u << bits) * 4 : 0;
    const uint64_t pixels = uint64_t((width * bits + 31) / 32 * 4) * height;
    const uint64_t mask = uint64_t((width + 31) / 32 * 4) * height;
    if (40 + palette + pixels + mask > data.size())
        return patch::invalid("it is shorter than its bitmap header says");
    return {};
}

patch::Status fromIco(const Bytes& file, std::vector<IconImage>& images) {
    const size_t count = patch::readLe16(file.data() + 4);
    if (count == 0 || file.size() < 6 + 16 * count) return patch::invalid("its icon directory is cut short");
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = file.data() + 6 + 16 * i;
        const uint32_t size = patch::readLe32(entry + 8), offset = patch::readLe32(entry + 12);
        if (offset > file.size() || file.size() - offset < size)
            return patch::invalid("image " + std::to_string(i + 1) + " lies beyond the end of the file");
        IconImage image;
        std::copy_n(entry, 12, image.entry);
        image.data.assign(file.begin() + offset, file.begin() + offset + size);
        if (const patch::Status whole = wholeImage(image.data); !whole.ok())
            return patch::invalid("image " + std::to_string(i + 1) + ": " + whole.error.reason);
        images.push_back(std::move(image));
    }
    return {};
}

}  // namespace

patch::Status iconPieces(const Bytes& file, std::vector<patch::Resource>& pieces) {
    std::vector<IconImage> images;
    const bool ico = file.size() >= 6 && patch::readLe16(file.data()) == 0 && patch::readLe16(file.data() + 2) == 1;
    if (!ico && !isPng(file)) return patch::invalid("it is neither an .ico file nor a PNG file");
    if (const patch::Status made = ico ? fromIco(file, images) : fromPng(file, images); !made.ok()) return made;
    patch::Resource group;
    group.type = patch::resourceId(patch::rtGroupIcon);
    group.name = patch::resourceName(patch::iconResource);
    group.data = {0, 0, 1, 0, static_cast<uint8_t>(images.size()), static_cast<uint8_t>(images.size() >> 8)};
    for (size_t i = 0; i < images.size(); ++i) {
        group.data.insert(group.data.end(), images[i].entry, images[i].entry + 12);
        group.data.insert(group.data.end(), {static_cast<uint8_t>(i + 1), static_cast<uint8_t>((i + 1) >> 8)});
        patch::Resource image;
        image.type = patch::resourceId(patch::rtIcon);
        image.name = patch::resourceId(static_cast<uint32_t>(i + 1));
        image.data = std::move(images[i].data);
        pieces.push_back(std::move(image));
    }
    pieces.push_back(std::move(group));
    return {};
}

}  // namespace mkselfpatch
