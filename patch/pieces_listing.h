// What a patch program carries, one line for each piece, as ipsapply --list prints it.
#pragma once
#include <string>
#include <vector>

#include "patch/pe_resources.h"

namespace patch {

// Lines beginning "carries: ": the text, the music, the picture and the icon, each that is
// there, with its size, and "damaged" for one the program would not show or play.
std::vector<std::string> piecesListing(const std::vector<Resource>& resources);

}  // namespace patch
