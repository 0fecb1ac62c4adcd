#include "tools/mkselfpatch/stub.h"

#include "patch/container.h"
#include "patch/pieces.h"
#include "tools/mkselfpatch/markers.h"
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
    int64_t marker = findAnyMarker(stub.data(), stub.size());
    if (marker >= 0)
        return patch::invalid("it already holds a patch marker (four zero bytes and a patch header) at offset " +
                              std::to_string(marker) +
                              ", where the program would look for its patch; use an unpatched selfpatch.exe");
    if (!patch::endsInFourZeros(stub.data(), stub.size()))
        return patch::invalid("its last four bytes are not zero, so the program could not find a patch "
                              "appended to it");
    return {};
}

patch::Status readStubResources(const std::vector<uint8_t>& stub, std::vector<patch::Resource>& resources) {
    if (const patch::Status read = patch::readImageResources(stub.data(), stub.size(), resources); !read.ok())
        return read;
    const patch::Resource* reads = patch::findDataResource(resources, patch::readsResource);
    const std::string version = reads ? std::string(reads->data.begin(), reads->data.end()) : std::string();
    if (version != patch::piecesVersion)
        return patch::invalid(std::string("it does not read the check data, text, music, picture and icon that "
                                          "this mkselfpatch writes into its resources (") +
                              (reads ? "it reads version " + version + ", not " + patch::piecesVersion
                                     : "it has no resource " + std::string(patch::readsResource)) +
                              "); use the selfpatch.exe of the same release");
    return {};
}

}  // namespace mkselfpatch
