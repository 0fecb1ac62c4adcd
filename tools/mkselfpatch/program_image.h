// The patch program's image: a copy of the stub whose resource section is written anew.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"
#include "patch/pe_resources.h"

namespace mkselfpatch {

// Copies `stub` into `image` with `resources` as its whole resource section. The section keeps
// its place in memory; a section after it (the relocations, which only the headers point to)
// moves with its end. The image then ends in four zero bytes and carries a fresh checksum. Fails as
// Invalid, with the reason, when the stub's layout does not allow that.
patch::Status writeResources(const std::vector<uint8_t>& stub, const std::vector<patch::Resource>& resources,
                             std::vector<uint8_t>& image);

}  // namespace mkselfpatch
