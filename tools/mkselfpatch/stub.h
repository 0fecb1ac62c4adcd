// The stub check the build also makes: the patch program finds its patch by the first occurrence
// of 00 00 00 00 "PATCH", so the program image must end in four zero bytes and hold those nine
// bytes nowhere.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"

namespace mkselfpatch {

// Fails as Invalid, with the reason, when `stub` cannot carry a patch.
patch::Status checkStub(const std::vector<uint8_t>& stub);

}  // namespace mkselfpatch
