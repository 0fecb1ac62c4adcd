#include "tools/mkselfpatch/text.h"

#include "platform/hex.h"

namespace mkselfpatch {

std::string hex(uint64_t position) { return "0x" + platform::hexText(position); }

}  // namespace mkselfpatch
