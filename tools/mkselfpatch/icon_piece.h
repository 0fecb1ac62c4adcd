// The program's icon from the author's file: the images of an .ico file as they are, or from a
// PNG the usual sizes (16, 24, 32, 48, 64 and 256 pixels square, the image fitted in each).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"
#include "patch/pe_resources.h"

namespace mkselfpatch {

// Adds the icon group and its images (type 3, numbered from 1 in the group's order) to `pieces`,
// to be merged with mergePieces. Fails as Invalid, with the reason, when the file is neither a
// whole .ico file nor a PNG.
patch::Status iconPieces(const std::vector<uint8_t>& file, std::vector<patch::Resource>& pieces);

}  // namespace mkselfpatch
