#include "tools/mkselfpatch/resource_section.h"

#include <algorithm>

#include "patch/pe_image.h"

namespace mkselfpatch {

namespace {

using patch::Resource;
using patch::ResourceName;

constexpr uint32_t subdirectory = 0x80000000u;
constexpr uint8_t filler = 0xAA;

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

// The system upper-cases a name before it searches for it.
bool before(const ResourceName& a, const ResourceName& b) {
    if (a.text.empty() != b.text.empty()) return !a.text.empty();
    if (a.text.empty()) return a.id < b.id;
    return std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
                                        [](char16_t x, char16_t y) { return upper(x) < upper(y); });
}

struct NameGroup {
    ResourceName name;
    std::vector<const Resource*> languages;
};
struct TypeGroup {
    ResourceName type;
    std::vector<NameGroup> names;
};

std::vector<TypeGroup> group(const std::vector<Resource>& resources) {
    std::vector<const Resource*> sorted;
    for (const Resource& r : resources) sorted.push_back(&r);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Resource* a, const Resource* b) {
        if (a->type != b->type) return before(a->type, b->type);
        if (a->name != b->name) return before(a->name, b->name);
        return a->language < b->language;
    });
    std::vector<TypeGroup> types;
    for (const Resource* r : sorted) {
        if (types.empty() || types.back().type != r->type) types.push_back({r->type, {}});
        std::vector<NameGroup>& names = types.back().names;
        if (names.empty() || names.back().name != r->name) names.push_back({r->name, {}});
        names.back().languages.push_back(r);
    }
    return types;
}

struct Writer {
    std::vector<uint8_t> bytes;

    size_t reserve(size_t n) {
        const size_t at = bytes.size();
        bytes.resize(at + n, 0);
        return at;
    }
    void put32(size_t at, uint32_t v) { patch::writeLe32(bytes.data() + at, v); }
    void put16(size_t at, uint16_t v) { patch::writeLe16(bytes.data() + at, v); }

    // A directory header: its named and numbered entry counts.
    void directory(size_t at, size_t named, size_t numbered) {
        put16(at + 12, static_cast<uint16_t>(named));
        put16(at + 14, static_cast<uint16_t>(numbered));
    }
};

size_t namedCount(const std::vector<ResourceName>& names) {
    return static_cast<size_t>(std::count_if(names.begin(), names.end(), [](const ResourceName& n) {
        return !n.text.empty();
    }));
}

}  // namespace

std::vector<uint8_t> buildResourceSection(const std::vector<Resource>& resources, uint32_t sectionRva) {
    const std::vector<TypeGroup> types = group(resources);
    Writer w;

    // Directories, breadth first: the root, each type's, each name's. Entries are filled in once
    // the places of what they point to are known.
    struct Pending {
        size_t entry;
        const ResourceName* name;
    };
    std::vector<Pending> names;  // entries whose name is a text
    const size_t root = w.reserve(16 + 8 * types.size());
    std::vector<ResourceName> typeNames;
    for (const TypeGroup& t : types) typeNames.push_back(t.type);
    w.directory(root, namedCount(typeNames), types.size() - namedCount(typeNames));

    std::vector<size_t> typeDirectories, nameDirectories;
    for (const TypeGroup& t : types) {
        const size_t at = w.reserve(16 + 8 * t.names.size());
        std::vector<ResourceName> list;
        for (const NameGroup& n : t.names) list.push_back(n.name);
        w.directory(at, namedCount(list), list.size() - namedCount(list));
        typeDirectories.push_back(at);
    }
    for (const TypeGroup& t : types)
        for (const NameGroup& n : t.names) {
            const size_t at = w.reserve(16 + 8 * n.languages.size());
            w.directory(at, 0, n.languages.size());
            nameDirectories.push_back(at);
        }

    // Entries of the root and the type directories.
    size_t nameIndex = 0;
    for (size_t ti = 0; ti < types.size(); ++ti) {
        const size_t entry = root + 16 + 8 * ti;
        if (types[ti].type.text.empty()) w.put32(entry, types[ti].type.id);
        else names.push_back({entry, &types[ti].type});
        w.put32(entry + 4, subdirectory | static_cast<uint32_t>(typeDirectories[ti]));
        for (size_t ni = 0; ni < types[ti].names.size(); ++ni, ++nameIndex) {
            const size_t nameEntry = typeDirectories[ti] + 16 + 8 * ni;
            const ResourceName& name = types[ti].names[ni].name;
            if (name.text.empty()) w.put32(nameEntry, name.id);
            else names.push_back({nameEntry, &name});
            w.put32(nameEntry + 4, subdirectory | static_cast<uint32_t>(nameDirectories[nameIndex]));
        }
    }

    // The data entries, one per resource, pointed to by the language entries.
    std::vector<std::pair<size_t, const Resource*>> leaves;
    nameIndex = 0;
    for (const TypeGroup& t : types)
        for (const NameGroup& n : t.names) {
            for (size_t li = 0; li < n.languages.size(); ++li) {
                const size_t leaf = w.reserve(16);
                const size_t entry = nameDirectories[nameIndex] + 16 + 8 * li;
                w.put32(entry, n.languages[li]->language);
                w.put32(entry + 4, static_cast<uint32_t>(leaf));
                leaves.push_back({leaf, n.languages[li]});
            }
            ++nameIndex;
        }

    // The names' texts: a length, then UTF-16 units.
    for (const Pending& p : names) {
        const size_t at = w.reserve(2 + 2 * p.name->text.size());
        w.put16(at, static_cast<uint16_t>(p.name->text.size()));
        for (size_t i = 0; i < p.name->text.size(); ++i) w.put16(at + 2 + 2 * i, p.name->text[i]);
        w.put32(p.entry, subdirectory | static_cast<uint32_t>(at));
    }

    for (const auto& [leaf, resource] : leaves) {
        const size_t fill = 8 - w.bytes.size() % 8;
        w.bytes.insert(w.bytes.end(), fill, filler);
        w.put32(leaf, sectionRva + static_cast<uint32_t>(w.bytes.size()));
        w.put32(leaf + 4, static_cast<uint32_t>(resource->data.size()));
        w.put32(leaf + 8, resource->codePage);
        w.bytes.insert(w.bytes.end(), resource->data.begin(), resource->data.end());
    }
    w.bytes.insert(w.bytes.end(), 8 - w.bytes.size() % 8, filler);
    return w.bytes;
}

}  // namespace mkselfpatch
