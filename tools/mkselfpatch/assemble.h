// Putting the patch program together: the stub's resources with mkselfpatch's pieces written
// into a copy of the stub, checked as written, and the patch after it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"
#include "patch/pe_resources.h"

namespace mkselfpatch {

// The stub's resources with `pieces` in their place: a piece replaces the stub's resources of
// its type and name (in every language). An icon group among the pieces also replaces the icon
// images of the group it replaces; its own images (type 3, numbered from 1 in the order of its
// entries) get numbers no other icon image of the stub has. A new piece takes the language of
// what it replaces, or of the stub's other resources.
std::vector<patch::Resource> mergePieces(const std::vector<patch::Resource>& stub,
                                         std::vector<patch::Resource> pieces);

// The stub with `resources` as its resources, followed by `patch`. Checks what it wrote: the
// resources read back as given, the image ends in four zero bytes, and neither marker lies
// anywhere in it, so that the first marker of the program is the patch's. Fails as Invalid, with
// the reason, otherwise.
patch::Status assembleProgram(const std::vector<uint8_t>& stub, const std::vector<patch::Resource>& resources,
                              const std::vector<uint8_t>& patch, std::vector<uint8_t>& program);

}  // namespace mkselfpatch
