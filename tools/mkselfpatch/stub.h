// The stub: where the tool finds it without --stub, and the check the build also makes: the patch
// program finds its patch by the first occurrence of 00 00 00 00 "PATCH", so the program image
// must end in four zero bytes and hold those nine bytes nowhere.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "patch/file_error.h"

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

}  // namespace mkselfpatch
