// The markers by which a patch program finds its patch: four zero bytes and then the header of an
// IPS ("PATCH") or a BPS ("BPS1") patch. The image of a patch program may hold neither.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mkselfpatch {

// Position of the first marker of either kind within the n bytes, or -1.
int64_t findAnyMarker(const uint8_t* bytes, size_t n);

// Makes pixels that happen to form a marker form none: the first letter of each header in them
// (at `from` or later) goes up by one, a change of one step in one colour of one pixel.
void breakMarkers(std::vector<uint8_t>& pixels, size_t from);

}  // namespace mkselfpatch
