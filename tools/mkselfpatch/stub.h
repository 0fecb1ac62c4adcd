// The stub: where the tool finds it without --stub, and the check the build also makes: the patch
// program finds its patch by the first occurrence of 00 00 00 00 "PATCH" (or the BPS header), so
// the program image must end in four zero bytes and hold such a marker nowhere. And mkselfpatch
// writes its pieces into the stub's resources, so the stub must read them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"
#include "patch/pe_resources.h"

namespace mkselfpatch {

struct DefaultStub {
    std::string path;    // empty when none was found
    std::string looked;  // the places looked at, quoted, for messages: "'a' and 'b'"
};

// Returns selfpatch.exe beside the tool; the native build of a source tree falls back to the
// Windows build's stub of the same tree.
DefaultStub defaultStub();

// Fails as Invalid, with the reason, when `stub` cannot carry a patch.
patch::Status checkStub(const std::vector<uint8_t>& stub);

// After checkStub: reads the stub's resources. Fails as Invalid, with the reason, when they
// cannot be read or the stub does not say that it reads the pieces as mkselfpatch writes them.
patch::Status readStubResources(const std::vector<uint8_t>& stub, std::vector<patch::Resource>& resources);

}  // namespace mkselfpatch
