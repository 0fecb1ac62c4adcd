#include "shell/music_hand_off.h"

#include "patch/pieces.h"
#include "platform/resource.h"
#include "platform/whole_file.h"
#include "player/playback/playback.h"
#include "shell/carried_pieces.h"

bool MusicHandOff(const std::string& programPath, const std::string& baseName) {
    const std::string name = BesideFile(programPath, baseName + ".xm");
    if (name.empty()) {
        // The player reads the resource of the program itself (module 0) where it lies.
        platform::ResourceData carried;
        return platform::findDataResource(0, patch::musicResource, carried) &&
               player::PlayerStart(patch::musicResource, 0, 0);
    }
    // An empty file has nothing to play; one too big for the memory left gives no music either,
    // rather than ending the program.
    platform::FileContent module;
    if (platform::readWholeFile(name.c_str(), module) != platform::WholeFile::Read || module.size() == 0) return false;
    // The player keeps its own copy; the file's goes when this returns.
    return player::PlayerStart(module.data(), module.size(), player::PLAY_MEMORY);
}
