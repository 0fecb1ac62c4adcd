#include "tools/mkselfpatch/assemble.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "patch/container.h"
#include "patch/pe_image.h"
#include "tools/mkselfpatch/markers.h"
#include "tools/mkselfpatch/program_image.h"

namespace mkselfpatch {

namespace {

using patch::Resource;

// A group icon's entries are 14 bytes after a 6-byte header; the last two bytes name the image.
constexpr size_t groupHeader = 6, groupEntry = 14, groupImageAt = 12;

std::vector<uint32_t> groupImages(const Resource& group) {
    std::vector<uint32_t> ids;
    if (group.data.size() < groupHeader) return ids;
    const size_t count = patch::readLe16(group.data.data() + 4);
    for (size_t i = 0; i < count && groupHeader + (i + 1) * groupEntry <= group.data.size(); ++i)
        ids.push_back(patch::readLe16(group.data.data() + groupHeader + i * groupEntry + groupImageAt));
    return ids;
}

bool same(const Resource& a, const Resource& b) { return a.type == b.type && a.name == b.name; }

// The order resources are compared in.
auto key(const Resource& r) {
    return std::tie(r.type.id, r.type.text, r.name.id, r.name.text, r.language);
}

}  // namespace

std::vector<Resource> mergePieces(const std::vector<Resource>& stub, std::vector<Resource> pieces) {
    const patch::ResourceName icon = patch::resourceId(patch::rtIcon);
    const patch::ResourceName group = patch::resourceId(patch::rtGroupIcon);
    uint32_t language = stub.empty() ? 0 : stub.front().language;

    std::set<uint32_t> dropped;  // images of replaced icon groups
    for (const Resource& piece : pieces)
        for (const Resource& r : stub)
            if (same(r, piece) && r.type == group)
                for (uint32_t id : groupImages(r)) dropped.insert(id);

    std::vector<Resource> merged;
    uint32_t highestIcon = 0;
    for (const Resource& r : stub) {
        bool replaced = std::any_of(pieces.begin(), pieces.end(), [&](const Resource& p) {
            return p.type != icon && same(r, p);
        });
        if (r.type == icon && r.name.text.empty() && dropped.count(r.name.id)) replaced = true;
        if (replaced) {
            for (Resource& p : pieces)
                if (same(r, p)) p.language = r.language;
            continue;
        }
        if (r.type == icon) highestIcon = std::max(highestIcon, r.name.id);
        merged.push_back(r);
    }
    // Renumbers the pieces' icon images after the stub's and names them so in their group.
    for (Resource& p : pieces) {
        if (p.type == icon) {
            p.name.id += highestIcon;
            p.language = language;
        } else if (p.type == group) {
            const size_t count = p.data.size() < groupHeader ? 0 : patch::readLe16(p.data.data() + 4);
            for (size_t i = 0; i < count && groupHeader + (i + 1) * groupEntry <= p.data.size(); ++i) {
                uint8_t* id = p.data.data() + groupHeader + i * groupEntry + groupImageAt;
                patch::writeLe16(id, static_cast<uint16_t>(patch::readLe16(id) + highestIcon));
            }
        }
    }
    for (Resource& p : pieces) {
        const bool replacing = std::any_of(stub.begin(), stub.end(), [&](const Resource& r) { return same(r, p); });
        if (!replacing && p.type != icon) p.language = language;
        merged.push_back(std::move(p));
    }
    return merged;
}

patch::Status assembleProgram(const std::vector<uint8_t>& stub, const std::vector<Resource>& resources,
                              const std::vector<uint8_t>& patch, std::vector<uint8_t>& program) {
    std::vector<uint8_t> image;
    if (const patch::Status written = writeResources(stub, resources, image); !written.ok()) return written;

    std::vector<Resource> read;
    if (const patch::Status back = patch::readImageResources(image.data(), image.size(), read); !back.ok())
        return patch::invalid("the resources it wrote cannot be read back: " + back.error.reason);
    std::vector<const Resource*> expected, got;
    for (const Resource& r : resources) expected.push_back(&r);
    for (const Resource& r : read) got.push_back(&r);
    auto order = [](const Resource* a, const Resource* b) { return key(*a) < key(*b); };
    std::sort(expected.begin(), expected.end(), order);
    std::sort(got.begin(), got.end(), order);
    const bool equal = std::equal(expected.begin(), expected.end(), got.begin(), got.end(),
                                  [](const Resource* a, const Resource* b) {
                                      return key(*a) == key(*b) && a->data == b->data && a->codePage == b->codePage;
                                  });
    if (!equal) return patch::invalid("the resources it wrote read back differently");
    if (!patch::endsInFourZeros(image.data(), image.size()))
        return patch::invalid("the image it wrote does not end in four zero bytes");
    if (const int64_t marker = findAnyMarker(image.data(), image.size()); marker >= 0)
        return patch::invalid("the image it wrote holds a patch marker (four zero bytes and a patch header) at "
                              "offset " + std::to_string(marker));
    program = std::move(image);
    program.insert(program.end(), patch.begin(), patch.end());
    return {};
}

}  // namespace mkselfpatch
