#include "tools/mkselfpatch/program_image.h"

#include <algorithm>
#include <cstddef>

#include "patch/pe_image.h"
#include "tools/imagecheck/pe_image.h"
#include "tools/mkselfpatch/resource_section.h"

namespace mkselfpatch {

namespace {

using patch::PeLayout;
using patch::PeSection;

uint64_t alignUp(uint64_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

uint32_t extent(const PeSection& s) { return s.virtualSize ? s.virtualSize : s.rawSize; }

// The PE checksum: 16-bit words summed with end-around carry, the checksum field counted as zero,
// plus the file's length.
uint32_t peChecksum(const std::vector<uint8_t>& image, size_t checksumAt) {
    uint64_t sum = 0;
    for (size_t i = 0; i < image.size(); i += 2) {
        if (i == checksumAt || i == checksumAt + 2) continue;
        sum += image[i] | (i + 1 < image.size() ? image[i + 1] << 8 : 0);
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum + image.size());
}

// Sections lying after the resources in memory move; only the relocations, which nothing but
// their directory points to, may.
patch::Status checkMovable(const std::vector<uint8_t>& stub, const PeLayout& layout, const PeSection& resources) {
    for (const PeSection& s : layout.sections) {
        if (s.virtualAddress <= resources.virtualAddress) {
            if (s.rawSize != 0 && s.rawPointer > resources.rawPointer)
                return patch::invalid("a section lies after its resources in the file but before them in memory");
            continue;
        }
        if (s.rawSize != 0 && s.rawPointer < resources.rawPointer + resources.rawSize)
            return patch::invalid("a section lies after its resources in memory but before them in the file");
        for (uint32_t d = 0; d < layout.directoryCount; ++d) {
            const patch::PeDirectory directory = patch::peDirectory(stub.data(), layout, d);
            if (d != patch::peRelocationDirectory && directory.address >= s.virtualAddress &&
                directory.address - s.virtualAddress < extent(s))
                return patch::invalid("a section after its resources holds more than relocations");
        }
    }
    return {};
}

}  // namespace

patch::Status writeResources(const std::vector<uint8_t>& stub, const std::vector<patch::Resource>& resources,
                             std::vector<uint8_t>& image) {
    PeLayout layout;
    if (const patch::Status read = patch::readPeLayout(stub.data(), stub.size(), layout); !read.ok()) return read;
    const patch::PeDirectory directory = patch::peDirectory(stub.data(), layout, patch::peResourceDirectory);
    const PeSection* found = directory.address ? patch::sectionAt(layout, directory.address) : nullptr;
    if (found == nullptr || found->virtualAddress != directory.address)
        return patch::invalid("it has no resource section of its own");
    const PeSection old = *found;
    if (old.rawPointer > stub.size() || stub.size() - old.rawPointer < old.rawSize)
        return patch::invalid("its resource section lies outside the file");
    if (const patch::Status movable = checkMovable(stub, layout, old); !movable.ok()) return movable;

    std::vector<uint8_t> section = buildResourceSection(resources, old.virtualAddress);
    const uint32_t content = static_cast<uint32_t>(section.size());
    section.resize(alignUp(section.size(), layout.fileAlignment), 0);
    // The old section's bytes up to the next file-alignment boundary give way to the new ones.
    const size_t oldEnd = std::min<size_t>(alignUp(uint64_t(old.rawPointer) + old.rawSize, layout.fileAlignment),
                                           stub.size());
    const int64_t rawShift = int64_t(section.size()) - int64_t(oldEnd - old.rawPointer);
    const int64_t memoryShift = int64_t(alignUp(uint64_t(old.virtualAddress) + content, layout.sectionAlignment)) -
                                int64_t(alignUp(uint64_t(old.virtualAddress) + extent(old), layout.sectionAlignment));

    image.assign(stub.begin(), stub.begin() + old.rawPointer);
    image.insert(image.end(), section.begin(), section.end());
    image.insert(image.end(), stub.begin() + static_cast<std::ptrdiff_t>(oldEnd), stub.end());

    uint8_t* optional = image.data() + layout.optionalAt;
    uint64_t imageEnd = 0;
    for (const PeSection& s : layout.sections) {
        uint8_t* header = image.data() + s.headerAt;
        PeSection now = s;
        if (s.headerAt == old.headerAt) {
            now.virtualSize = content;
            now.rawSize = static_cast<uint32_t>(section.size());
        } else if (s.virtualAddress > old.virtualAddress) {
            now.virtualAddress = static_cast<uint32_t>(s.virtualAddress + memoryShift);
            if (s.rawSize != 0) now.rawPointer = static_cast<uint32_t>(s.rawPointer + rawShift);
        }
        patch::writeLe32(header + patch::peSectionVirtualSizeAt, now.virtualSize);
        patch::writeLe32(header + patch::peSectionVirtualAddressAt, now.virtualAddress);
        patch::writeLe32(header + patch::peSectionRawSizeAt, now.rawSize);
        patch::writeLe32(header + patch::peSectionRawPointerAt, now.rawPointer);
        imageEnd = std::max(imageEnd, uint64_t(now.virtualAddress) + extent(now));
    }
    uint8_t* directories = optional + patch::peDirectoriesAt;
    patch::writeLe32(directories + 8 * patch::peResourceDirectory + 4, content);
    if (patch::peRelocationDirectory < layout.directoryCount) {
        uint8_t* relocations = directories + 8 * patch::peRelocationDirectory;
        const uint32_t at = patch::readLe32(relocations);
        if (at > old.virtualAddress) patch::writeLe32(relocations, static_cast<uint32_t>(at + memoryShift));
    }
    patch::writeLe32(optional + patch::peSizeOfImageAt,
                     static_cast<uint32_t>(alignUp(imageEnd, layout.sectionAlignment)));
    const uint32_t initialised = patch::readLe32(optional + patch::peSizeOfInitializedDataAt);
    patch::writeLe32(optional + patch::peSizeOfInitializedDataAt, static_cast<uint32_t>(initialised + rawShift));

    if (std::string problem; !PadWithZeroTail(image, problem)) return patch::invalid(problem);
    const size_t checksumAt = layout.optionalAt + patch::peCheckSumAt;
    patch::writeLe32(image.data() + checksumAt, peChecksum(image, checksumAt));
    return {};
}

}  // namespace mkselfpatch
