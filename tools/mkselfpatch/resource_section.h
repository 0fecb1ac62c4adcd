// Writing a resource section: the tree of types, names and languages, the names' texts and the
// resources' data, in the layout the system's resource functions search.
#pragma once
#include <cstdint>
#include <vector>

#include "patch/pe_resources.h"

namespace mkselfpatch {

// The section's bytes, to lie at `sectionRva` in memory; its tree starts at the section's start.
// Entries are sorted as the system searches them (names before identifiers, each ascending).
// Each resource's data starts on an 8-byte boundary after at least one filler byte that is not
// zero, so that no run of zero bytes leads from one piece into the next.
std::vector<uint8_t> buildResourceSection(const std::vector<patch::Resource>& resources, uint32_t sectionRva);

}  // namespace mkselfpatch
