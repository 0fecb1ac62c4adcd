// Pads a program image so that it ends in four zero bytes, which a patch appended to it needs
// (the marker's four zero bytes are the image's last four bytes).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Makes a PE image end in four zero bytes, if it does not already: grows its last section by one
// file-alignment unit of zero bytes and updates the section's and the image's sizes. False (with
// a reason) if the image is not a PE32 file whose last section ends the file.
bool PadWithZeroTail(std::vector<uint8_t>& image, std::string& error);
