// The window's picture and the program's icon, drawn by code so the build needs no image files:
// a night-time horizon with a striped sun, a perspective grid and the program's name.
#pragma once
#include <cstdint>
#include <vector>

// A Windows bitmap file: 320 x 224 pixels, 24 bits, uncompressed, bottom-up rows, 40-byte header.
std::vector<uint8_t> PictureBitmapFile();

// An icon file with one 32 x 32 true-colour (24-bit) image and its transparency mask.
std::vector<uint8_t> IconFile();
