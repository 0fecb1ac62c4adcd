#include "patch/container_resources.h"

#include <cstdint>

#include "patch/pe_image.h"
#include "platform/file.h"

namespace patch {

namespace {

// The headers of every program this project builds fit in the first 4 KB; 64 KB leaves room.
constexpr uint32_t headerBytes = 64 * 1024;
// Well above what mkselfpatch puts into a program (the picture, the icon, the largest text and
// music it accepts).
constexpr uint32_t maxSection = 64u << 20;

bool readAt(platform::File& file, int64_t offset, std::vector<uint8_t>& bytes) {
    if (!file.seek(offset)) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t left = bytes.size() - done;
        const uint32_t chunk = static_cast<uint32_t>(left > (1u << 20) ? 1u << 20 : left);
        const int64_t got = file.read(bytes.data() + done, chunk);
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

bool readContainerResources(const std::string& path, std::vector<Resource>& found) {
    platform::File file;
    if (!file.open(path.c_str(), platform::File::Mode::ReadShared)) return false;
    const int64_t size = file.size();
    if (size <= 0) return false;
    std::vector<uint8_t> headers(static_cast<size_t>(size < headerBytes ? size : headerBytes));
    if (!readAt(file, 0, headers)) return false;
    PeLayout layout;
    if (!readPeLayout(headers.data(), headers.size(), layout).ok()) return false;
    const PeDirectory directory = peDirectory(headers.data(), layout, peResourceDirectory);
    const PeSection* section = directory.address ? sectionAt(layout, directory.address) : nullptr;
    if (section == nullptr || section->rawSize > maxSection || section->rawPointer > size ||
        size - section->rawPointer < section->rawSize)
        return false;
    std::vector<uint8_t> bytes(section->rawSize);
    return readAt(file, section->rawPointer, bytes) &&
           readResourceTree(bytes.data(), bytes.size(), section->virtualAddress, directory.address, found);
}

}  // namespace patch
