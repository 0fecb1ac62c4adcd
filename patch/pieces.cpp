#include "patch/pieces.h"

#include "patch/pe_image.h"

namespace patch {

const Resource* findDataResource(const std::vector<Resource>& resources, const char* name) {
    return findResource(resources, resourceId(rtData), resourceName(name));
}

std::optional<CheckData> carriedCheckData(const std::vector<Resource>& resources) {
    const Resource* block = findDataResource(resources, checkDataResource);
    CheckData data;
    if (block == nullptr || !decodeCheckData(block->data.data(), block->data.size(), data)) return std::nullopt;
    return data;
}

bool isWholeBitmap(const uint8_t* bytes, size_t size) {
    // BITMAPINFOHEADER: size, width, height, planes, bits per pixel, compression.
    if (size < 40 || patch::readLe32(bytes) != 40) return false;
    const int32_t width = static_cast<int32_t>(patch::readLe32(bytes + 4));
    const int32_t height = static_cast<int32_t>(patch::readLe32(bytes + 8));
    const uint32_t rows = static_cast<uint32_t>(height < 0 ? -int64_t(height) : height);
    if (width <= 0 || width > 4096 || rows == 0 || rows > 4096) return false;
    if (patch::readLe16(bytes + 12) != 1 || patch::readLe16(bytes + 14) != 24 || patch::readLe32(bytes + 16) != 0)
        return false;
    const uint64_t stride = (uint64_t(width) * 3 + 3) / 4 * 4;
    return size - 40 >= stride * rows;
}

}  // namespace patch
