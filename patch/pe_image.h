// The layout of a 32-bit Windows program file (PE32) as far as the resources need it: its
// sections and the data directories that point into them. Portable: it reads bytes, not files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"

namespace patch {

struct PeSection {
    uint32_t virtualSize = 0, virtualAddress = 0, rawSize = 0, rawPointer = 0;
    size_t headerAt = 0;  // file offset of its 40-byte header
};

struct PeLayout {
    size_t optionalAt = 0;  // file offset of the optional header
    uint32_t fileAlignment = 0, sectionAlignment = 0;
    uint32_t directoryCount = 0;
    std::vector<PeSection> sections;  // in the order of their headers
    size_t headersEnd = 0;            // file offset right after the last section header
};

// Offsets in the PE32 optional header and in a section header.
constexpr size_t peSizeOfInitializedDataAt = 8, peSectionAlignmentAt = 32, peFileAlignmentAt = 36,
                 peSizeOfImageAt = 56, peSizeOfHeadersAt = 60, peCheckSumAt = 64, peDirectoryCountAt = 92,
                 peDirectoriesAt = 96;
constexpr size_t peSectionVirtualSizeAt = 8, peSectionVirtualAddressAt = 12, peSectionRawSizeAt = 16,
                 peSectionRawPointerAt = 20, peSectionHeaderSize = 40;
// Data directory numbers.
constexpr uint32_t peResourceDirectory = 2, peRelocationDirectory = 5;

uint32_t readLe32(const uint8_t* at);
uint16_t readLe16(const uint8_t* at);
void writeLe32(uint8_t* at, uint32_t value);
void writeLe16(uint8_t* at, uint16_t value);

// Reads the headers at the start of `bytes` (n may be just the headers' part of the file). Fails as
// Invalid, with the reason, when they are not those of a PE32 image.
Status readPeLayout(const uint8_t* bytes, size_t n, PeLayout& layout);

// Data directory `index`: its address (RVA) and size; both 0 when the image has none.
struct PeDirectory {
    uint32_t address = 0, size = 0;
};
PeDirectory peDirectory(const uint8_t* bytes, const PeLayout& layout, uint32_t index);

// The section whose memory holds `rva`, or null.
const PeSection* sectionAt(const PeLayout& layout, uint32_t rva);

}  // namespace patch
