/*
 * Grows a 32-bit PE image, held in memory, so that it ends in zero bytes. The headers are checked
 * first, then the section table is scanned for the section that ends the file and the one highest
 * in memory. Only when these are the same section are zeros appended and the three size fields
 * rewritten in place. Each refusal comes before the first change, so a false return leaves the
 * image as it was.
 */
#include "tools/imagecheck/pe_image.h"

#include <algorithm>
#include <cstring>

#include "patch/container.h"

namespace {

// Little-endian and without a bounds check: callers compare offsets with the image size first.
uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t read16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
void write32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
// The alignment must not be 0, since it divides: alignUp(0x5600, 0x1000) gives 0x6000.
uint32_t alignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// Offsets in the PE32 optional header and in a section header.
const size_t sectionAlignmentAt = 32, fileAlignmentAt = 36, sizeOfImageAt = 56;
const size_t virtualSizeAt = 8, virtualAddressAt = 12, rawSizeAt = 16, rawPointerAt = 20;
const size_t sectionHeaderSize = 40;

}  // namespace

bool PadWithZeroTail(std::vector<uint8_t>& image, std::string& error) {
    if (image.size() < 0x40 || image[0] != 'M' || image[1] != 'Z') {
        error = "not an executable (no MZ header)";
        return false;
    }
    size_t pe = read32(image, 0x3C);
    // 24 bytes are the signature (4) and the file header (20), which hold the fields read at pe +
    // 6 and pe + 20.
    if (pe + 24 > image.size() || std::memcmp(&image[pe], "PE\0\0", 4) != 0) {
        error = "no PE header";
        return false;
    }
    size_t sectionCount = read16(image, pe + 6);
    size_t optional = pe + 24;
    size_t sections = optional + read16(image, pe + 20);
    if (optional + 64 > image.size() || read16(image, optional) != 0x10B ||
        sections + sectionCount * sectionHeaderSize > image.size() || sectionCount == 0) {
        error = "not a 32-bit PE image";
        return false;
    }

    // The section whose raw data lies last in the file must end the file (no data after it)
    // and lie last in memory too, so that it may grow.
    size_t last = sections, highest = sections;
    // Both comparisons are strict, so on a tie the earlier header stays chosen.
    for (size_t i = 0; i < sectionCount; ++i) {
        size_t header = sections + i * sectionHeaderSize;
        if (read32(image, header + rawPointerAt) + read32(image, header + rawSizeAt) >
            read32(image, last + rawPointerAt) + read32(image, last + rawSizeAt)) {
            last = header;
        }
        if (read32(image, header + virtualAddressAt) > read32(image, highest + virtualAddressAt)) highest = header;
    }
    if (read32(image, last + rawPointerAt) + read32(image, last + rawSizeAt) != image.size()) {
        error = "the file does not end with its last section";
        return false;
    }
    // Tested before the memory order, which matters only if the section has to grow.
    if (patch::endsInFourZeros(image.data(), image.size())) return true;
    if (last != highest) {
        error = "the last section in the file is not the last one in memory";
        return false;
    }

    uint32_t fileAlignment = read32(image, optional + fileAlignmentAt);
    uint32_t sectionAlignment = read32(image, optional + sectionAlignmentAt);
    if (fileAlignment == 0 || sectionAlignment == 0) {
        error = "no file or section alignment";
        return false;
    }
    uint32_t rawSize = read32(image, last + rawSizeAt) + fileAlignment;
    image.resize(image.size() + fileAlignment, 0);
    write32(image, last + rawSizeAt, rawSize);
    // The loader maps the section's raw bytes only up to its virtual size.
    uint32_t virtualSize = std::max(read32(image, last + virtualSizeAt), rawSize);
    // With virtual size 0x3F0 and raw size grown from 0x400 to 0x600, this becomes 0x600; at
    // address 0x5000 the image then needs 0x6000 bytes for 0x1000 alignment.
    write32(image, last + virtualSizeAt, virtualSize);
    uint32_t imageSize = alignUp(read32(image, last + virtualAddressAt) + virtualSize, sectionAlignment);
    write32(image, optional + sizeOfImageAt, std::max(read32(image, optional + sizeOfImageAt), imageSize));
    return true;
}
