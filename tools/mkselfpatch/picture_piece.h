// The window's picture from the author's image: fitted into 320 x 224 keeping its proportions,
// the rest filled with the window's background colour, as the 24-bit bitmap the window draws.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"
#include "patch/pe_resources.h"

namespace mkselfpatch {

constexpr int pictureWidth = 320, pictureHeight = 224;

// The window's background colour (the system's button face colour of Windows), red, green, blue.
constexpr uint8_t windowBackground[3] = {240, 240, 240};

// Makes the bitmap resource from a PNG or BMP file. Fails as Invalid, with the reason, when the
// file cannot be read as one.
patch::Status picturePiece(const std::vector<uint8_t>& file, patch::Resource& piece);

}  // namespace mkselfpatch
