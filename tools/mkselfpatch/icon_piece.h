// The program's icon from the author's file: the images of an .ico file as they are, or from a
// PNG the usual sizes (16, 24, 32, 48, 64 and 256 pixels square, the image fitted in each).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/pe_resources.h"

namespace mkselfpatch {

// The icon group and its images (type 3, numbered from 1 in the group's order), to be merged
// with mergePieces. False with the reason when the file is neither a whole .ico file nor a PNG.
bool iconPieces(const std::vector<uint8_t>& file, std::vector<patch::Resource>& pieces, std::string& problem);

}  // namespace mkselfpatch
