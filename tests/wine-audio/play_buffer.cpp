// Windows test program: plays a known 65536-byte buffer in a loop through the wave device for
// the given number of seconds, after writing that many seconds of the expected stream to a file.
// The audio test records the sound server's output and looks for the stream in it.
//   play_buffer SECONDS EXPECTED.raw
#include <cstdio>
#include <cstdlib>
#include <cstdint>

#include "platform/thread.h"
#include "platform/wave.h"

namespace {
constexpr uint32_t Bytes = 65536;
alignas(16) int16_t buffer[Bytes / 2];
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: play_buffer SECONDS EXPECTED.raw\n");
        return 2;
    }
    const int seconds = std::atoi(argv[1]);
    // Noise from a fixed generator: every stretch of it is unique, so a match cannot be luck.
    uint32_t state = 12345;
    for (int16_t& s : buffer) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<int16_t>(state >> 16) / 4;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) return 1;
    for (int64_t written = 0; written < int64_t(seconds) * 192000; written += Bytes)
        std::fwrite(buffer, 1, Bytes, out);
    std::fclose(out);

    platform::WaveOut device;
    if (!device.open()) {
        std::printf("open refused\n");
        return 3;
    }
    device.prepare(buffer, Bytes);
    if (!device.play()) {
        std::printf("play failed\n");
        return 4;
    }
    platform::sleepMs(static_cast<uint32_t>(seconds) * 1000);
    std::printf("position=%u\n", device.position());
    device.close();
    return 0;
}
