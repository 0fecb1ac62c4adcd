#include "tools/imagecheck/pe_image.h"

#include <algorithm>

#include "patch/container.h"
#include "patch/pe_image.h"

namespace {

uint32_t alignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

}  // namespace

bool PadWithZeroTail(std::vector<uint8_t>& image, std::string& error) {
    patch::PeLayout layout;
    if (const patch::Status read = patch::readPeLayout(image.data(), image.size(), layout); !read.ok()) {
        error = read.error.reason;
        return false;
    }
    if (layout.sections.empty()) {
        error = "it has no sections";
        return false;
    }

    // The section whose raw data lies last in the file must end the file (no data after it)
    // and lie last in memory too, so that it may grow.
    auto end = [](const patch::PeSection& s) { return uint64_t(s.rawPointer) + s.rawSize; };
    const patch::PeSection* last = &layout.sections.front();
    const patch::PeSection* highest = last;
    for (const patch::PeSection& s : layout.sections) {
        if (end(s) > end(*last)) last = &s;
        if (s.virtualAddress > highest->virtualAddress) highest = &s;
    }
    if (end(*last) != image.size()) {
        error = "the file does not end with its last section";
        return false;
    }
    if (patch::endsInFourZeros(image.data(), image.size())) return true;
    if (last != highest) {
        error = "the last section in the file is not the last one in memory";
        return false;
    }

    const uint32_t rawSize = last->rawSize + layout.fileAlignment;
    image.resize(image.size() + layout.fileAlignment, 0);
    uint8_t* header = image.data() + last->headerAt;
    patch::writeLe32(header + patch::peSectionRawSizeAt, rawSize);
    // The loader maps the section's raw bytes only up to its virtual size.
    const uint32_t virtualSize = std::max(last->virtualSize, rawSize);
    patch::writeLe32(header + patch::peSectionVirtualSizeAt, virtualSize);
    uint8_t* sizeOfImage = image.data() + layout.optionalAt + patch::peSizeOfImageAt;
    const uint32_t imageSize = alignUp(last->virtualAddress + virtualSize, layout.sectionAlignment);
    patch::writeLe32(sizeOfImage, std::max(patch::readLe32(sizeOfImage), imageSize));
    return true;
}
