#include "tools/mkselfpatch/stub.h"

#include "patch/container.h"
#include "platform/file.h"
#include "platform/path.h"

namespace mkselfpatch {

DefaultStub defaultStub() {
    DefaultStub found;
    const std::string beside = platform::folderOf(platform::programPath()) + "selfpatch.exe";
    found.looked = "'" + beside + "'";
    if (platform::isRegularFile(beside.c_str())) {
        found.path = beside;
        return found;
    }
#ifdef SELFPATCH_BUILD_STUB
    found.looked += " and '" SELFPATCH_BUILD_STUB "'";
    if (platform::isRegularFile(SELFPATCH_BUILD_STUB)) found.path = SELFPATCH_BUILD_STUB;
#endif
    return found;
}

patch::Status checkStub(const std::vector<uint8_t>& stub) {
    int64_t marker = patch::findMarker(stub.data(), stub.size());
    if (marker >= 0)
        return patch::invalid("it already holds a patch marker (00 00 00 00 \"PATCH\") at offset " +
                              std::to_string(marker) +
                              ", where the program would look for its patch; use an unpatched selfpatch.exe");
    if (!patch::endsInFourZeros(stub.data(), stub.size()))
        return patch::invalid("its last four bytes are not zero, so the program could not find a patch "
                              "appended to it");
    return {};
}

}  // namespace mkselfpatch
