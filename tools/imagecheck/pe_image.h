// Checks on the program image that the patch container relies on: the patch is found by the
// marker 00 00 00 00 'P' 'A' 'T' 'C' 'H', whose four zero bytes are the image's last four bytes,
// so the image must end in four zero bytes and hold the marker nowhere.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Makes a PE image end in four zero bytes, if it does not already: grows its last section by one
// file-alignment unit of zero bytes and updates the section's and the image's sizes. False (with
// a reason) if the image is not a PE32 file whose last section ends the file.
bool PadWithZeroTail(std::vector<uint8_t>& image, std::string& error);

bool EndsInFourZeros(const std::vector<uint8_t>& image);

// Offset of the first occurrence of the marker, or -1.
int64_t FindMarker(const std::vector<uint8_t>& image);
