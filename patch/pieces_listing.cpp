#include "patch/pieces_listing.h"

#include <string_view>

#include "patch/pe_image.h"
#include "patch/pieces.h"
#include "platform/unicode.h"

namespace patch {

namespace {

std::string byteCount(size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// The group's images as sizes ("16, 32, 256"), or empty when the group or an image is missing.
std::string iconSizes(const std::vector<Resource>& resources, const Resource& group) {
    const std::vector<uint8_t>& g = group.data;
    if (g.size() < 6) return {};
    const size_t count = readLe16(g.data() + 4);
    if (count == 0 || g.size() < 6 + 14 * count) return {};
    std::string sizes;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = g.data() + 6 + 14 * i;
        if (!findResource(resources, resourceId(rtIcon), resourceId(readLe16(entry + 12)))) return {};
        sizes += (i ? ", " : "") + std::to_string(entry[0] ? entry[0] : 256);
    }
    return sizes;
}

}  // namespace

std::vector<std::string> piecesListing(const std::vector<Resource>& resources) {
    std::vector<std::string> lines;
    if (const Resource* text = findDataResource(resources, textResource)) {
        const std::string_view bytes(reinterpret_cast<const char*>(text->data.data()), text->data.size());
        const bool whole = platform::isValidUtf8(bytes);
        lines.push_back("carries: text, " + byteCount(text->data.size()) + (whole ? " of UTF-8" : ", damaged"));
    }
    if (const Resource* music = findDataResource(resources, musicResource))
        lines.push_back("carries: music, " + byteCount(music->data.size()));
    if (const Resource* picture = findResource(resources, resourceId(rtBitmap), resourceName(pictureResource))) {
        const std::vector<uint8_t>& b = picture->data;
        lines.push_back(isWholeBitmap(b.data(), b.size())
                            ? "carries: picture, " + std::to_string(readLe32(b.data() + 4)) + " x " +
                                  std::to_string(readLe32(b.data() + 8)) + " pixels"
                            : "carries: picture, damaged");
    }
    if (const Resource* group = findResource(resources, resourceId(rtGroupIcon), resourceName(iconResource))) {
        const std::string sizes = iconSizes(resources, *group);
        lines.push_back(sizes.empty() ? "carries: icon, damaged" : "carries: icon, " + sizes + " pixels");
    }
    return lines;
}

}  // namespace patch
