#include "tools/mkselfpatch/text.h"

#include "patch/listing.h"

namespace mkselfpatch {

std::string hex(uint64_t position) {
    // The tool reads at most maxInputSize (256 MB) per file, so every position fits 32 bits.
    return "0x" + patch::HexText(static_cast<uint32_t>(position));
}

}  // namespace mkselfpatch
