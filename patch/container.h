// The container: a program image followed by a patch, IPS or BPS. The patch is found by its
// marker, four zero bytes and then the patch's header ("PATCH" or "BPS1"); the first position
// where either occurs is the one that counts, found in one search for both, since a search for one
// marker first could find the other inside patch data. The program itself must not hold either
// marker anywhere, so this code never stores them: it tests the bytes one by one.
#pragma once
#include <cstddef>
#include <cstdint>

namespace patch {

enum class PatchFormat { Ips, Bps };

constexpr size_t markerSize = 9;      // the longer marker, IPS's
constexpr size_t headerSize = 5;      // "PATCH", the last five bytes of the IPS marker
constexpr size_t markerZeros = 4;

// Tells whether the five bytes at `bytes` are "PATCH".
bool isHeader(const uint8_t* bytes);
// Tells whether the four bytes at `bytes` are "BPS1".
bool isBpsHeader(const uint8_t* bytes);

// Returns the position of the first marker of either kind that lies wholly within the n bytes, or
// -1; its kind goes to `format` (if given).
int64_t findMarker(const uint8_t* bytes, size_t n, PatchFormat* format = nullptr);

// Tells whether the n bytes end in four zero bytes: a program image must, so that a patch appended
// to it completes the marker.
bool endsInFourZeros(const uint8_t* bytes, size_t n);

}  // namespace patch
