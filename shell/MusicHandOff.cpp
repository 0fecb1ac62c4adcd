#include "shell/MusicHandOff.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/file.h"
#include "player/player.h"

void MusicHandOff(const std::string& baseName) {
    const std::string name = baseName + ".xm";
    if (!platform::isRegularFile(name.c_str())) return;
    const int64_t size = platform::fileSize(name.c_str());
    // An empty file has nothing to play; one the platform cannot read in one go neither.
    if (size <= 0 || size > INT32_MAX) return;
    // A file too big for the memory left gives no music either, rather than ending the program.
    std::unique_ptr<char, void (*)(void*)> buffer(
        static_cast<char*>(std::malloc(static_cast<size_t>(size))), std::free);
    if (!buffer) return;
    platform::File file;
    if (!file.open(name.c_str(), platform::File::Mode::ReadShared) ||
        file.read(buffer.get(), static_cast<uint32_t>(size)) != size)
        return;
    file.close();
    // The player keeps its own copy; the buffer goes when this returns.
    player::PlayerStart(buffer.get(), static_cast<uintptr_t>(size), player::PLAY_MEMORY);
}
