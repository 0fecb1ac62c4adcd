// The resources of a Windows program: the tree of its resource section (type, name, language)
// read into plain records. Portable: it reads bytes, not files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"

namespace patch {

// A resource type or name: an integer identifier, or a text (then `id` is 0).
struct ResourceName {
    uint32_t id = 0;
    std::u16string text;
};

inline bool operator==(const ResourceName& a, const ResourceName& b) { return a.id == b.id && a.text == b.text; }
inline bool operator!=(const ResourceName& a, const ResourceName& b) { return !(a == b); }

// A name given as ASCII text, such as "MAINICON".
ResourceName resourceName(const char* text);
inline ResourceName resourceId(uint32_t id) { return {id, {}}; }

// Resource types the programs use.
constexpr uint32_t rtIcon = 3, rtBitmap = 2, rtData = 10, rtGroupIcon = 14;

struct Resource {
    ResourceName type, name;
    uint32_t language = 0;
    uint32_t codePage = 0;
    std::vector<uint8_t> data;
};

// Reads the tree that starts at `treeRva` from a section's raw bytes, which lie at `sectionRva`
// in memory. False when the tree or a resource's data does not lie within those bytes; `found`
// then holds what was read before.
bool readResourceTree(const uint8_t* section, size_t size, uint32_t sectionRva, uint32_t treeRva,
                      std::vector<Resource>& found);

// Reads the resources of a whole PE32 image in memory; none for an image without a resource
// directory. Fails as Invalid, with the reason, when the image or its tree is damaged.
Status readImageResources(const uint8_t* image, size_t n, std::vector<Resource>& found);

// The first resource of that type and name (any language), or null.
const Resource* findResource(const std::vector<Resource>& resources, const ResourceName& type,
                             const ResourceName& name);

}  // namespace patch
