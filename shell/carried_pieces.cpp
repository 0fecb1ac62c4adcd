#include "shell/carried_pieces.h"

#include "patch/pieces.h"
#include "platform/resource.h"

std::optional<patch::CheckData> CarriedCheckData() {
    platform::ResourceData block;
    patch::CheckData data;
    if (!platform::findDataResource(0, patch::checkDataResource, block) ||
        !patch::decodeCheckData(static_cast<const uint8_t*>(block.base), block.size, data))
        return std::nullopt;
    return data;
}
