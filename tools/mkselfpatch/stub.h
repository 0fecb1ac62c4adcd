// The stub check the build also makes: the patch program finds its patch by the first occurrence
// of 00 00 00 00 "PATCH", so the program image must end in four zero bytes and hold those nine
// bytes nowhere.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mkselfpatch {

// False with the reason when `stub` cannot carry a patch.
bool checkStub(const std::vector<uint8_t>& stub, std::string& problem);

}  // namespace mkselfpatch
