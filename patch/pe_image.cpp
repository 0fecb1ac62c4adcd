#include "patch/pe_image.h"

#include <cstring>

namespace patch {

uint32_t readLe32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}
uint16_t readLe16(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }
void writeLe32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}
void writeLe16(uint8_t* at, uint16_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

Status readPeLayout(const uint8_t* bytes, size_t n, PeLayout& layout) {
    if (n < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z') {
        return invalid("it is not a Windows program (no MZ header)");
    }
    const size_t pe = readLe32(bytes + 0x3C);
    if (pe > n || n - pe < 24 || std::memcmp(bytes + pe, "PE\0\0", 4) != 0) {
        return invalid("it is not a Windows program (no PE header)");
    }
    const size_t sectionCount = readLe16(bytes + pe + 6);
    layout.optionalAt = pe + 24;
    const size_t sections = layout.optionalAt + readLe16(bytes + pe + 20);
    if (n - layout.optionalAt < peDirectoriesAt || readLe16(bytes + layout.optionalAt) != 0x10B ||
        sections > n || (n - sections) / peSectionHeaderSize < sectionCount) {
        return invalid("it is not a 32-bit Windows program (PE32)");
    }
    const uint8_t* optional = bytes + layout.optionalAt;
    layout.fileAlignment = readLe32(optional + peFileAlignmentAt);
    layout.sectionAlignment = readLe32(optional + peSectionAlignmentAt);
    layout.directoryCount = readLe32(optional + peDirectoryCountAt);
    if (layout.directoryCount > 16 || layout.optionalAt + peDirectoriesAt + 8 * layout.directoryCount > sections ||
        layout.fileAlignment == 0 || layout.sectionAlignment == 0) {
        return invalid("its PE32 optional header is damaged");
    }
    layout.sections.clear();
    for (size_t i = 0; i < sectionCount; ++i) {
        const size_t at = sections + i * peSectionHeaderSize;
        PeSection s;
        s.headerAt = at;
        s.virtualSize = readLe32(bytes + at + peSectionVirtualSizeAt);
        s.virtualAddress = readLe32(bytes + at + peSectionVirtualAddressAt);
        s.rawSize = readLe32(bytes + at + peSectionRawSizeAt);
        s.rawPointer = readLe32(bytes + at + peSectionRawPointerAt);
        layout.sections.push_back(s);
    }
    layout.headersEnd = sections + sectionCount * peSectionHeaderSize;
    return {};
}

PeDirectory peDirectory(const uint8_t* bytes, const PeLayout& layout, uint32_t index) {
    if (index >= layout.directoryCount) return {};
    const uint8_t* at = bytes + layout.optionalAt + peDirectoriesAt + 8 * index;
    return {readLe32(at), readLe32(at + 4)};
}

const PeSection* sectionAt(const PeLayout& layout, uint32_t rva) {
    for (const PeSection& s : layout.sections) {
        const uint32_t extent = s.virtualSize > s.rawSize ? s.virtualSize : s.rawSize;
        if (rva >= s.virtualAddress && rva - s.virtualAddress < extent) return &s;
    }
    return nullptr;
}

}  // namespace patch
