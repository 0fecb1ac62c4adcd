#include "tools/mkselfpatch/hex_position.h"

#include "platform/hex.h"

namespace mkselfpatch {

std::string hex(uint64_t position) { return "0x" + platform::hexText(position); }

}  // namespace mkselfpatch
