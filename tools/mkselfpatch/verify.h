// Applying a patch in memory by the engine's own readers: the check a made patch must pass before
// it is written (it must turn ORIGINAL into MODIFIED exactly), and the way an existing IPS patch
// tells what it makes of ORIGINAL.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"

namespace mkselfpatch {

// Applies `patch`, which must run from "PATCH" to "EOF" (or to the truncation size after it), to
// `original`: `result` is `original` patched and `records` the number of records. Fails as Invalid
// with a description of the first fault otherwise.
patch::Status applyInMemory(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& original,
                            std::vector<uint8_t>& result, size_t& records);

// Checks that `patch` runs from "PATCH" to "EOF" (or to the truncation size after it) and turns
// `original` into `modified`. Fails as Invalid with a description of the first fault otherwise.
patch::Status verifyPatch(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& original,
                          const std::vector<uint8_t>& modified);

// The same for a BPS patch, from "BPS1" to its CRC-32s.
patch::Status verifyBpsPatch(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& original,
                             const std::vector<uint8_t>& modified);

}  // namespace mkselfpatch
