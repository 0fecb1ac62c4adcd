/*
 * Extracts the imported DLL names and the numbered resources from a 32-bit PE image held in
 * memory. readPe checks the headers first and records where the section table lies, because the
 * lookup from virtual address to file offset searches that table. Imports are then walked as a
 * flat list and resources as a tree. Both append to the caller's contents as they go, so a failure
 * can leave partial results there.
 */
#include "tests/windows-programs/pe_reader.h"

#include <cstring>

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

// The resource tree has three levels, type, name and language; `base` is the file offset of
// the tree's root, which all offsets in it count from. Named entries are skipped.
bool readResources(const Image& image, uint32_t rva, uint32_t size, std::vector<PeResource>& found) {
    size_t base;
    // Proving the whole tree once lets the later checks compare tree offsets with size alone.
    if (!image.offset(rva, size, base)) return false;
    struct Entry {
        uint32_t id, target;
    };
    auto entries = [&](uint32_t directory, std::vector<Entry>& out) {
        if (directory > size || size - directory < 16) return false;
        size_t at = base + directory;
        size_t named = image.u16(at + 12), numbered = image.u16(at + 14);
        // A directory is a 16-byte header followed by 8-byte entries, so 40 bytes from its start
        // have room for three.
        if ((size - directory - 16) / 8 < named + numbered) return false;
        for (size_t i = named; i < named + numbered; ++i)
            out.push_back({image.u32(at + 16 + i * 8), image.u32(at + 20 + i * 8)});
        return true;
    };
    // The high bit marks a target as a further directory: 0x80000018 means the one at offset 24.
    // The first two levels require it and the third refuses it.
    const uint32_t subdirectory = 0x80000000u;
    std::vector<Entry> types;
    if (!entries(0, types)) return false;
    for (const Entry& type : types) {
        std::vector<Entry> ids;
        if (!(type.target & subdirectory) || !entries(type.target & ~subdirectory, ids)) return false;
        for (const Entry& id : ids) {
            std::vector<Entry> languages;
            if (!(id.target & subdirectory) || !entries(id.target & ~subdirectory, languages)) return false;
            for (const Entry& language : languages) {
                if ((language.target & subdirectory) || language.target > size || size - language.target < 16)
                    return false;
                size_t leaf = base + language.target, data;
                uint32_t dataSize = image.u32(leaf + 4);
                // Unlike the targets above, the leaf holds a virtual address, so it goes through
                // the section lookup again.
                if (!image.offset(image.u32(leaf), dataSize, data)) return false;
                PeResource resource;
                resource.type = type.id;
                resource.id = id.id;
                resource.language = language.id;
                resource.data.assign(image.file.begin() + long(data), image.file.begin() + long(data + dataSize));
                found.push_back(std::move(resource));
            }
        }
    }
    return true;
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
    // The optional header's size varies and is stored in the file header, so the section table is
    // found from it.
    image.sections = optional + image.u16(pe + 20);
    // The first 96 bytes are the PE32 fields before the data directories; 64-bit images have
    // another magic number and layout.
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
    uint32_t resources = image.u32(optional + 96 + 16), resourcesSize = image.u32(optional + 96 + 20);
    // A zero address means that the directory is absent, which is no error.
    if (imports != 0 && !readImports(image, imports, contents.imports)) {
        error = "the import directory lies outside the file";
        return false;
    }
    if (resources != 0 && !readResources(image, resources, resourcesSize, contents.resources)) {
        error = "a damaged resource directory";
        return false;
    }
    return true;
}
