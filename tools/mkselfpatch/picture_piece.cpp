#include "tools/mkselfpatch/picture_piece.h"

#include "patch/pe_image.h"
#include "patch/pieces.h"
#include "tools/mkselfpatch/image_file.h"
#include "tools/mkselfpatch/resize.h"
#include "tools/mkselfpatch/markers.h"

namespace mkselfpatch {

namespace {

constexpr size_t infoHeader = 40;

// A BITMAPINFOHEADER of an uncompressed bottom-up image.
std::vector<uint8_t> bitmapHeader(int width, int height, int bits, uint32_t pixelBytes) {
    std::vector<uint8_t> h(infoHeader, 0);
    patch::writeLe32(h.data(), infoHeader);
    patch::writeLe32(h.data() + 4, static_cast<uint32_t>(width));
    patch::writeLe32(h.data() + 8, static_cast<uint32_t>(height));
    patch::writeLe16(h.data() + 12, 1);
    patch::writeLe16(h.data() + 14, static_cast<uint16_t>(bits));
    patch::writeLe32(h.data() + 20, pixelBytes);
    return h;
}

uint8_t blend(uint8_t over, uint8_t under, uint8_t alpha) {
    return static_cast<uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

}  // namespace

patch::Status picturePiece(const std::vector<uint8_t>& file, patch::Resource& piece) {
    RgbaImage image;
    if (const patch::Status decoded = decodeImage(file, image); !decoded.ok()) return decoded;
    int width = 0, height = 0;
    fitInto(image, pictureWidth, pictureHeight, width, height);
    const RgbaImage fitted = resizedImage(image, width, height);
    const int left = (pictureWidth - width) / 2, top = (pictureHeight - height) / 2;

    const size_t stride = pictureWidth * 3;  // a multiple of four: no row padding
    std::vector<uint8_t> bitmap = bitmapHeader(pictureWidth, pictureHeight, 24, uint32_t(stride * pictureHeight));
    bitmap.resize(infoHeader + stride * pictureHeight);
    for (int y = 0; y < pictureHeight; ++y) {
        uint8_t* row = bitmap.data() + infoHeader + size_t(pictureHeight - 1 - y) * stride;
        for (int x = 0; x < pictureWidth; ++x) {
            uint8_t rgba[4] = {windowBackground[0], windowBackground[1], windowBackground[2], 0};
            if (x >= left && x < left + width && y >= top && y < top + height) {
                const uint8_t* p = &fitted.pixels[(size_t(y - top) * size_t(width) + size_t(x - left)) * 4];
                for (int c = 0; c < 3; ++c) rgba[c] = blend(p[c], windowBackground[c], p[3]);
            }
            row[x * 3] = rgba[2];
            row[x * 3 + 1] = rgba[1];
            row[x * 3 + 2] = rgba[0];
        }
    }
    breakMarkers(bitmap, infoHeader);
    piece.type = patch::resourceId(patch::rtBitmap);
    piece.name = patch::resourceName(patch::pictureResource);
    piece.data = std::move(bitmap);
    return {};
}

}  // namespace mkselfpatch
