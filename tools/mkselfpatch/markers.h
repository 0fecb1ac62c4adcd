// The markers by which a patch program finds its patch: four zero bytes and then the header of an
// IPS ("PATCH") or a BPS ("BPS1") patch. The image of a patch program may hold neither.
#pragma once
#include <cstddef>
#include <cstdint>

namespace mkselfpatch {

// Position of the first marker of either kind within the n bytes, or -1.
int64_t findAnyMarker(const uint8_t* bytes, size_t n);

}  // namespace mkselfpatch
