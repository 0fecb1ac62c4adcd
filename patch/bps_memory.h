// Applying a BPS patch to a source in memory, with every check of patch/bps_reader.h: the source
// must have the size and CRC-32 the patch names, and the result the target's CRC-32. mkselfpatch
// checks the patches it makes with it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"

namespace patch {

// The reason when the source's size or CRC-32 is not the one the patch names.
extern const char bpsWrongSourceText[];  // "The source is not the file the BPS patch was made for"
// The reason when the result's size or CRC-32 is not the one the patch names.
extern const char bpsWrongResultText[];  // "The result does not match the BPS patch's target CRC-32"

// Applies the `patchSize` bytes of a BPS patch at `patch` to the source bytes, leaving the result
// in `target`. Faults of the patch name `patchName`. On failure `target` holds nothing useful.
Status applyBpsInMemory(const uint8_t* source, size_t sourceSize, const uint8_t* patch, size_t patchSize,
                        const std::string& patchName, std::vector<uint8_t>& target);

}  // namespace patch
