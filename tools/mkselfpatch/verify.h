// The check a patch must pass before it is written: read back and applied in memory by the
// engine's own reader, it must turn ORIGINAL into MODIFIED exactly.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"

namespace mkselfpatch {

// Checks that `patch` runs from "PATCH" to "EOF" (or to the truncation size after it) and turns
// `original` into `modified`. Fails as Invalid with a description of the first fault otherwise.
patch::Status verifyPatch(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& original,
                          const std::vector<uint8_t>& modified);

// The same for a BPS patch, from "BPS1" to its CRC-32s.
patch::Status verifyBpsPatch(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& original,
                             const std::vector<uint8_t>& modified);

}  // namespace mkselfpatch
