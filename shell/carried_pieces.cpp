#include "shell/carried_pieces.h"

#include "patch/pieces.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/resource.h"
#include "platform/unicode.h"
#include "shell/text_decoding.h"

std::optional<patch::CheckData> CarriedCheckData() {
    platform::ResourceData block;
    patch::CheckData data;
    if (!platform::findDataResource(0, patch::checkDataResource, block) ||
        !patch::decodeCheckData(static_cast<const uint8_t*>(block.base), block.size, data))
        return std::nullopt;
    return data;
}

std::optional<std::string> CarriedText(size_t limit) {
    platform::ResourceData text;
    if (!platform::findDataResource(0, patch::textResource, text) || text.size > limit) return std::nullopt;
    const std::string_view bytes(static_cast<const char*>(text.base), text.size);
    if (!platform::isValidUtf8(bytes)) return std::nullopt;
    return WithCrLf(bytes);
}

bool CarriedPictureIsWhole(const char* name) {
    platform::ResourceData picture;
    return platform::findResource(0, patch::rtBitmap, name, picture) &&
           patch::isWholeBitmap(static_cast<const uint8_t*>(picture.base), picture.size);
}

std::string BesideFile(const std::string& programPath, const std::string& name) {
    if (platform::isRegularFile(name.c_str())) return name;
    const std::string own = platform::folderOf(programPath) + name;
    return platform::isRegularFile(own.c_str()) ? own : std::string();
}
