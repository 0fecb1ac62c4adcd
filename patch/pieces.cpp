#include "patch/pieces.h"

namespace patch {

const Resource* findDataResource(const std::vector<Resource>& resources, const char* name) {
    return findResource(resources, resourceId(rtData), resourceName(name));
}

std::optional<CheckData> carriedCheckData(const std::vector<Resource>& resources) {
    const Resource* block = findDataResource(resources, checkDataResource);
    CheckData data;
    if (block == nullptr || !decodeCheckData(block->data.data(), block->data.size(), data)) return std::nullopt;
    return data;
}

}  // namespace patch
