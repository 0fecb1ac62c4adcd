// Windows test program: plays a module through the player as the program's music hand-off does
// (read whole, PlayerStart with PLAY_MEMORY, buffer released at once), for the given seconds.
//   play_module FILE.xm SECONDS
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/file.h"
#include "platform/thread.h"
#include "player/playback/playback.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: play_module FILE.xm SECONDS\n");
        return 2;
    }
    bool started = false;
    {
        platform::File file;
        const int64_t size = platform::fileSize(argv[1]);
        if (size <= 0 || !file.open(argv[1], platform::File::Mode::ReadShared)) return 1;
        std::vector<char> bytes(static_cast<size_t>(size));
        if (file.read(bytes.data(), static_cast<uint32_t>(size)) != size) return 1;
        started = player::PlayerStart(bytes.data(), bytes.size(), player::PLAY_MEMORY);
    }
    std::printf("started=%d\n", started ? 1 : 0);
    std::fflush(stdout);
    platform::sleepMs(static_cast<uint32_t>(std::atoi(argv[2])) * 1000);
    std::printf("time_ms=%u\n", player::PlayerGetTime());
    player::PlayerStop();
    return started ? 0 : 3;
}
