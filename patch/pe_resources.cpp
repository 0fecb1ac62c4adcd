#include "patch/pe_resources.h"

#include "patch/pe_image.h"

namespace patch {

namespace {

// A tree can name one subtree from many places; this bounds what a damaged one makes us read.
constexpr size_t maxResources = 4096;
constexpr uint32_t subdirectory = 0x80000000u;

struct Tree {
    const uint8_t* section;
    size_t size;
    uint32_t sectionRva;
    size_t root;  // offset of the tree's root in `section`

    bool has(size_t at, size_t bytes) const { return at <= size && bytes <= size - at; }

    struct Entry {
        ResourceName name;
        uint32_t target;
    };

    // The entries of the directory at `offset` from the root, named ones first as stored.
    bool entries(uint32_t offset, std::vector<Entry>& out) const {
        const size_t at = root + offset;
        if (offset > size || !has(at, 16)) return false;
        const size_t count = size_t(readLe16(section + at + 12)) + readLe16(section + at + 14);
        if ((size - at - 16) / 8 < count) return false;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* e = section + at + 16 + i * 8;
            Entry entry;
            const uint32_t name = readLe32(e);
            if (name & subdirectory) {
                if (!text(name & ~subdirectory, entry.name.text)) return false;
            } else {
                entry.name.id = name;
            }
            entry.target = readLe32(e + 4);
            out.push_back(std::move(entry));
        }
        return true;
    }

    // A name: its length in 16-bit units, then the units.
    bool text(uint32_t offset, std::u16string& out) const {
        const size_t at = root + offset;
        if (offset > size || !has(at, 2)) return false;
        const size_t length = readLe16(section + at);
        if (length == 0 || !has(at + 2, length * 2)) return false;
        for (size_t i = 0; i < length; ++i) out += char16_t(readLe16(section + at + 2 + i * 2));
        return true;
    }

    bool leaf(uint32_t offset, Resource& resource) const {
        const size_t at = root + offset;
        if ((offset & subdirectory) || offset > size || !has(at, 16)) return false;
        const uint32_t rva = readLe32(section + at), bytes = readLe32(section + at + 4);
        resource.codePage = readLe32(section + at + 8);
        if (rva < sectionRva || !has(rva - sectionRva, bytes)) return false;
        const uint8_t* data = section + (rva - sectionRva);
        resource.data.assign(data, data + bytes);
        return true;
    }
};

}  // namespace

ResourceName resourceName(const char* text) {
    ResourceName name;
    for (const char* p = text; *p; ++p) name.text += char16_t(static_cast<unsigned char>(*p));
    return name;
}

bool readResourceTree(const uint8_t* section, size_t size, uint32_t sectionRva, uint32_t treeRva,
                      std::vector<Resource>& found) {
    if (treeRva < sectionRva || treeRva - sectionRva > size) return false;
    const Tree tree{section, size, sectionRva, treeRva - sectionRva};
    std::vector<Tree::Entry> types;
    if (!tree.entries(0, types)) return false;
    for (const Tree::Entry& type : types) {
        std::vector<Tree::Entry> names;
        if (!(type.target & subdirectory) || !tree.entries(type.target & ~subdirectory, names)) return false;
        for (const Tree::Entry& name : names) {
            std::vector<Tree::Entry> languages;
            if (!(name.target & subdirectory) || !tree.entries(name.target & ~subdirectory, languages))
                return false;
            for (const Tree::Entry& language : languages) {
                if (found.size() >= maxResources || !language.name.text.empty()) return false;
                Resource resource;
                resource.type = type.name;
                resource.name = name.name;
                resource.language = language.name.id;
                if (!tree.leaf(language.target, resource)) return false;
                found.push_back(std::move(resource));
            }
        }
    }
    return true;
}

Status readImageResources(const uint8_t* image, size_t n, std::vector<Resource>& found) {
    PeLayout layout;
    if (const Status read = readPeLayout(image, n, layout); !read.ok()) return read;
    const PeDirectory directory = peDirectory(image, layout, peResourceDirectory);
    if (directory.address == 0) return {};
    const PeSection* section = sectionAt(layout, directory.address);
    if (section == nullptr || section->rawPointer > n || n - section->rawPointer < section->rawSize)
        return invalid("its resource section lies outside the file");
    if (!readResourceTree(image + section->rawPointer, section->rawSize, section->virtualAddress,
                          directory.address, found))
        return invalid("its resource section is damaged");
    return {};
}

const Resource* findResource(const std::vector<Resource>& resources, const ResourceName& type,
                             const ResourceName& name) {
    for (const Resource& r : resources)
        if (r.type == type && r.name == name) return &r;
    return nullptr;
}

}  // namespace patch
