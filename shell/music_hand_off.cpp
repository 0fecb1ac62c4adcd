#include "shell/music_hand_off.h"

#include "platform/file.h"
#include "platform/whole_file.h"
#include "player/playback/playback.h"

bool MusicHandOff(const std::string& baseName) {
    const std::string name = baseName + ".xm";
    if (!platform::isRegularFile(name.c_str())) return false;
    // An empty file has nothing to play; one too big for the memory left gives no music either,
    // rather than ending the program.
    platform::FileContent module;
    if (platform::readWholeFile(name.c_str(), module) != platform::WholeFile::Read || module.size() == 0) return false;
    // The player keeps its own copy; the file's goes when this returns.
    return player::PlayerStart(module.data(), module.size(), player::PLAY_MEMORY);
}
