// The window's picture from the author's image: fitted into 320 x 224 keeping its proportions,
// the rest filled with the window's background colour, as the 24-bit bitmap the window draws.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/pe_resources.h"

namespace mkselfpatch {

constexpr int pictureWidth = 320, pictureHeight = 224;

// The window's background colour (the system's button face colour of Windows), red, green, blue.
constexpr uint8_t windowBackground[3] = {240, 240, 240};

// The bitmap resource from a PNG or BMP file. False with the reason when it cannot be read.
bool picturePiece(const std::vector<uint8_t>& file, patch::Resource& piece, std::string& problem);

}  // namespace mkselfpatch
