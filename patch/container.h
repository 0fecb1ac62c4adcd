// The container: a program image followed by the IPS patch. The patch is found by its marker, four
// zero bytes and then the header "PATCH"; the first occurrence in the file is the one that counts.
// The program itself must not hold those nine bytes anywhere, so this code never stores them: it
// looks for 'P' and tests the neighbouring bytes one by one.
#pragma once
#include <cstddef>
#include <cstdint>

namespace patch {

constexpr size_t markerSize = 9;
constexpr size_t headerSize = 5;  // "PATCH", the last five bytes of the marker

// Tells whether the five bytes at `bytes` are "PATCH".
bool isHeader(const uint8_t* bytes);

// Returns the position of the first marker that lies wholly within the n bytes, or -1.
int64_t findMarker(const uint8_t* bytes, size_t n);

// Tells whether the n bytes end in four zero bytes: a program image must, so that a patch appended
// to it completes the marker.
bool endsInFourZeros(const uint8_t* bytes, size_t n);

}  // namespace patch
