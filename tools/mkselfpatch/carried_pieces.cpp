#include "tools/mkselfpatch/carried_pieces.h"

#include "patch/pieces.h"
#include "player/heap.h"
#include "player/loader.h"
#include "player/source.h"
#include "shell/text_decoding.h"
#include "tools/mkselfpatch/markers.h"
#include "tools/mkselfpatch/pieces.h"

namespace mkselfpatch {

namespace {

// Loads the module as the program's player does at start-up, without playing it.
bool playerLoads(const std::vector<uint8_t>& module) {
    if (!player::CreatePlayerHeap()) return false;
    player::UseSource(player::MemorySource, module.data(), module.size());
    bool loaded = player::source.reader.open();
    if (loaded) {
        loaded = player::LoadModule();
        player::source.reader.close();
    }
    player::DestroyPlayerHeap();
    return loaded;
}

}  // namespace

patch::Status textPiece(const std::vector<uint8_t>& file, patch::Resource& piece) {
    const std::string text = DecodeText({reinterpret_cast<const char*>(file.data()), file.size()});
    if (text.size() > maxCarriedText)
        return patch::invalid("it is " + std::to_string(text.size()) + " bytes long as UTF-8, more than the " +
                              std::to_string(maxCarriedText) + " bytes (512 KB) the window shows");
    piece = dataPiece(patch::textResource, std::vector<uint8_t>(text.begin(), text.end()));
    return {};
}

patch::Status musicPiece(const std::vector<uint8_t>& file, patch::Resource& piece) {
    if (file.size() > maxCarriedMusic)
        return patch::invalid("it is " + std::to_string(file.size()) + " bytes long, more than the " +
                              std::to_string(maxCarriedMusic) +
                              " bytes (8 MB) a patch program carries; give it with --xm-beside");
    if (file.empty() || !playerLoads(file))
        return patch::invalid("the player refuses it: it is not an XM module it can play");
    if (const int64_t marker = findAnyMarker(file.data(), file.size()); marker >= 0)
        return patch::invalid("it holds four zero bytes and a patch header at offset " + std::to_string(marker) +
                              ", which a patch program may hold only where its patch begins; give it with "
                              "--xm-beside");
    piece = dataPiece(patch::musicResource, file);
    return {};
}

}  // namespace mkselfpatch
