#include "tests/windows-programs/pe_reader.h"

#include <cstring>

#include "patch/pe_resources.h"

namespace {

// Borrows the file, which must outlive it. u16 and u32 check nothing, so callers first prove the
// range with has or offset.
struct Image {
    const std::vector<uint8_t>& file;
    size_t sections = 0, sectionCount = 0;

    // Subtracting after the first comparison avoids the sum at + bytes, which could wrap.
    bool has(size_t at, size_t bytes) const { return at <= file.size() && bytes <= file.size() - at; }
    uint32_t u32(size_t at) const {
        return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
               uint32_t(file[at + 3]) << 24;
    }
    uint16_t u16(size_t at) const { return uint16_t(file[at] | file[at + 1] << 8); }

    // The file offset of `bytes` bytes at the relative virtual address `rva`; false when they
    // do not lie within one section's raw data.
    bool offset(uint32_t rva, size_t bytes, size_t& at) const {
        for (size_t i = 0; i < sectionCount; ++i) {
            size_t header = sections + i * 40;
            uint32_t address = u32(header + 12), raw = u32(header + 16), pointer = u32(header + 20);
            // With address 0x1000, raw size 0x200 and pointer 0x400, rva 0x11F0 maps to 0x5F0 and
            // has room for 16 bytes, not 17.
            if (rva >= address && rva - address < raw && bytes <= raw - (rva - address)) {
                at = pointer + (rva - address);
                return has(at, bytes);
            }
        }
        return false;
    }
    bool string(uint32_t rva, std::string& text) const {
        size_t at;
        if (!offset(rva, 1, at)) return false;
        const void* end = std::memchr(&file[at], 0, file.size() - at);
        if (end == nullptr) return false;
        text.assign(reinterpret_cast<const char*>(&file[at]), static_cast<const char*>(end));
        return true;
    }
};

bool readImports(const Image& image, uint32_t rva, std::vector<std::string>& names) {
    // The list carries no count: a 20-byte descriptor whose name field is zero ends it.
    for (;; rva += 20) {
        size_t at;
        if (!image.offset(rva, 20, at)) return false;
        uint32_t name = image.u32(at + 12);
        if (name == 0) return true;
        std::string dll;
        if (!image.string(name, dll)) return false;
        names.push_back(dll);
    }
}

}  // namespace

bool readPe(const std::vector<uint8_t>& file, PeContents& contents, std::string& error) {
    Image image{file};
    if (!image.has(0, 0x40) || file[0] != 'M' || file[1] != 'Z') {
        error = "no MZ header";
        return false;
    }
    size_t pe = image.u32(0x3C);
    if (!image.has(pe, 24) || std::memcmp(&file[pe], "PE\0\0", 4) != 0) {
        error = "no PE header";
        return false;
    }
    size_t optional = pe + 24;
    image.sectionCount = image.u16(pe + 6);
    image.sections = optional + image.u16(pe + 20);
    if (!image.has(optional, 96) || image.u16(optional) != 0x10B ||
        !image.has(image.sections, image.sectionCount * 40)) {
        error = "not a PE32 image";
        return false;
    }
    // Data directories: 1 imports, 2 resources.
    uint32_t directories = image.u32(optional + 92);
    if (directories < 3 || !image.has(optional + 96, 3 * 8)) {
        error = "no import or resource directory";
        return false;
    }
    uint32_t imports = image.u32(optional + 96 + 8);
    if (imports != 0 && !readImports(image, imports, contents.imports)) {
        error = "the import directory lies outside the file";
        return false;
    }
    // The resources as the patch engine reads them.
    std::vector<patch::Resource> resources;
    if (!patch::readImageResources(file.data(), file.size(), resources).ok()) {
        error = "a damaged resource directory";
        return false;
    }
    for (patch::Resource& r : resources) {
        if (!r.type.text.empty() || !r.name.text.empty()) continue;
        contents.resources.push_back({r.type.id, r.name.id, r.language, std::move(r.data)});
    }
    return true;
}
