// The information text and the music as the program carries them, with the limits of what it
// carries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"
#include "patch/pe_resources.h"

namespace mkselfpatch {

// The text, decoded and stored as UTF-8: at most what the window shows of a text file.
constexpr size_t maxCarriedText = 512 * 1024;
// The music: the program maps it into memory with itself and the player builds its song from it
// at start-up, in a 32-bit process; 8 MB holds nearly every XM module there is.
constexpr size_t maxCarriedMusic = 8u << 20;

// Makes the text resource from a text file in UTF-8, UTF-16 or the system code page. Fails as
// Invalid, with the reason, when the decoded text is too long.
patch::Status textPiece(const std::vector<uint8_t>& file, patch::Resource& piece);

// Makes the music resource from an XM module. Fails as Invalid, with the reason, when it is too
// large, the player refuses it, or it holds a patch marker.
patch::Status musicPiece(const std::vector<uint8_t>& file, patch::Resource& piece);

}  // namespace mkselfpatch
