// The information text and the music as the program carries them, with the limits of what it
// carries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/pe_resources.h"

namespace mkselfpatch {

// The text, decoded and stored as UTF-8: at most what the window shows of a text file.
constexpr size_t maxCarriedText = 512 * 1024;
// The music: the program maps it into memory with itself and the player builds its song from it
// at start-up, in a 32-bit process; 8 MB holds nearly every XM module there is.
constexpr size_t maxCarriedMusic = 8u << 20;

// The text resource from a text file in UTF-8, UTF-16 or the system code page. False with the
// reason when the decoded text is too long.
bool textPiece(const std::vector<uint8_t>& file, patch::Resource& piece, std::string& problem);

// The music resource from an XM module. False with the reason when it is too large, the player
// refuses it, or it holds a patch marker.
bool musicPiece(const std::vector<uint8_t>& file, patch::Resource& piece, std::string& problem);

}  // namespace mkselfpatch
