#include "tools/mkselfpatch/pieces.h"

#include "patch/pieces.h"

namespace mkselfpatch {

patch::Resource dataPiece(const char* name, std::vector<uint8_t> bytes) {
    patch::Resource r;
    r.type = patch::resourceId(patch::rtData);
    r.name = patch::resourceName(name);
    r.data = std::move(bytes);
    return r;
}

patch::Resource checkDataPiece(const patch::CheckData& check) {
    const std::string block = patch::encodeCheckData(check);
    return dataPiece(patch::checkDataResource, std::vector<uint8_t>(block.begin(), block.end()));
}

}  // namespace mkselfpatch
