// The fuzz entry point for the resource reader, which ipsapply and mkselfpatch run on any file
// they are given: readResourceTree reads a section's tree or refuses it without reading beyond
// the bytes; what it reads, written again as mkselfpatch writes a section, reads back the same;
// the listing of a program's pieces describes whatever was read. The input is a resource section
// that lies at 0x1000 in memory, its tree at its start.
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "patch/pe_resources.h"
#include "patch/pieces_listing.h"
#include "tools/mkselfpatch/resource_section.h"

namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "resources fuzz: %s\n", what);
    std::abort();
}

constexpr uint32_t sectionRva = 0x1000;

bool sameList(const std::vector<patch::Resource>& a, const std::vector<patch::Resource>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tie(a[i].type.id, a[i].type.text, a[i].name.id, a[i].name.text, a[i].language, a[i].data) !=
            std::tie(b[i].type.id, b[i].type.text, b[i].name.id, b[i].name.text, b[i].language, b[i].data))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> section(data, data + size);
    std::vector<patch::Resource> read;
    if (!patch::readResourceTree(section.data(), section.size(), sectionRva, sectionRva, read)) return 0;
    patch::piecesListing(read);
    // A tree may list its entries in any order; the one written lists them sorted, and so does
    // the reader then.
    const std::vector<uint8_t> written = mkselfpatch::buildResourceSection(read, sectionRva);
    std::vector<patch::Resource> again, twice;
    require(patch::readResourceTree(written.data(), written.size(), sectionRva, sectionRva, again),
            "a section as mkselfpatch writes it does not read back");
    const std::vector<uint8_t> rewritten = mkselfpatch::buildResourceSection(again, sectionRva);
    require(rewritten == written, "writing what was read back gives another section");
    require(patch::readResourceTree(rewritten.data(), rewritten.size(), sectionRva, sectionRva, twice) &&
                sameList(again, twice),
            "a section read twice gives other resources");
    require(again.size() == read.size(), "resources lost in writing them again");
    return 0;
}
