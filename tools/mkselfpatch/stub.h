// The stub check the build also makes: the patch program finds its patch by the first occurrence
// of 00 00 00 00 "PATCH", so the program image must end in four zero bytes and hold those nine
// bytes nowhere. And mkselfpatch writes its pieces into the stub's resources, so the stub must
// read them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/pe_resources.h"

namespace mkselfpatch {

// False with the reason when `stub` cannot carry a patch.
bool checkStub(const std::vector<uint8_t>& stub, std::string& problem);

// After checkStub: the stub's resources. False with the reason when they cannot be read or the
// stub does not say that it reads the pieces as mkselfpatch writes them.
bool readStubResources(const std::vector<uint8_t>& stub, std::vector<patch::Resource>& resources,
                       std::string& problem);

}  // namespace mkselfpatch
