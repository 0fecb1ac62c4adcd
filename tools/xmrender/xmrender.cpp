// xmrender [--no-loop] [--seconds S] [--volume L] INPUT.xm OUTPUT.wav
//
// Sets the player up from the whole INPUT in memory, as the program's start does, but opens no
// device and starts no thread: it renders block after block and writes them, in order, into a
// 48000 Hz 16-bit stereo PCM WAV file. Stops after S seconds (default 180, rounded up to whole
// blocks) or, with --no-loop, where the song ends (the abandoned block is not written). Prints
// "elapsed_ms=N blocks=M": the song time and the blocks written.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "player/player.h"
#include "player/records.h"
#include "player/render.h"
#include "player/source.h"
#include "platform/whole_file.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: xmrender [--no-loop] [--seconds S] [--volume L] INPUT.xm OUTPUT.wav\n");
    return 2;
}

bool parseNumber(const char* text, unsigned long& value) {
    if (*text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    return errno == 0 && *end == '\0';
}

void put16(uint8_t*& p, uint32_t v) {
    *p++ = uint8_t(v);
    *p++ = uint8_t(v >> 8);
}
void put32(uint8_t*& p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p, v >> 16);
}

// Writes the canonical 44-byte header of a PCM WAV file with `dataBytes` of frames.
void waveHeader(uint8_t (&h)[44], uint32_t dataBytes) {
    uint8_t* p = h;
    std::memcpy(p, "RIFF", 4), p += 4;
    put32(p, 36 + dataBytes);
    std::memcpy(p, "WAVEfmt ", 8), p += 8;
    put32(p, 16);
    put16(p, 1);  // PCM
    put16(p, 2);
    put32(p, player::OutputRate);
    put32(p, player::OutputRate * 4);
    put16(p, 4);
    put16(p, 16);
    std::memcpy(p, "data", 4), p += 4;
    put32(p, dataBytes);
}

}  // namespace

int main(int argc, char** argv) {
    bool noLoop = false, volumeSet = false;
    unsigned long seconds = 180, volume = 64;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        if (std::strcmp(argv[i], "--no-loop") == 0) {
            noLoop = true;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            if (!parseNumber(argv[++i], seconds) || seconds > 6 * 3600) return usage();
        } else if (std::strcmp(argv[i], "--volume") == 0 && i + 1 < argc) {
            if (!parseNumber(argv[++i], volume) || volume > 0xFFFFFFFFul) return usage();
            volumeSet = true;
        } else {
            return usage();
        }
    }
    if (argc - i != 2) return usage();
    const char* input = argv[i];
    const char* output = argv[i + 1];

    std::vector<uint8_t> module;
    const platform::WholeFile outcome = platform::readWholeFile(input, module);
    if (outcome != platform::WholeFile::Read) {
        std::fprintf(stderr, "xmrender: cannot read %s: %s\n", input,
                     platform::readFailureText(outcome).c_str());
        return 1;
    }
    if (volumeSet) player::PlayerSetVolume(uint32_t(volume));
    if (!player::PlayerLoadSong(player::MemorySource, module.data(), module.size(), noLoop,
                                false)) {
        std::fprintf(stderr, "xmrender: %s: not a module the player can play\n", input);
        return 1;
    }

    std::FILE* out = std::fopen(output, "wb");
    if (!out) {
        std::fprintf(stderr, "xmrender: cannot write %s: %s\n", output, std::strerror(errno));
        return 1;
    }
    uint8_t header[44];
    waveHeader(header, 0);
    bool written = std::fwrite(header, sizeof header, 1, out) == 1;

    const uint64_t blocks =
        (uint64_t(seconds) * player::OutputRate + player::BlockFrames - 1) / player::BlockFrames;
    uint64_t done = 0;
    for (; written && done < blocks; ++done) {
        const uint32_t block = player::playerState.nextBlock;
        if (!player::FillBlock()) break;
        // The host is little-endian x86, as WAV frames are.
        written = std::fwrite(player::WaveBuffer + block * player::BlockFrames * 2,
                              player::BlockFrames * 4, 1, out) == 1;
    }
    waveHeader(header, uint32_t(done * player::BlockFrames * 4));
    written = written && std::fseek(out, 0, SEEK_SET) == 0 &&
              std::fwrite(header, sizeof header, 1, out) == 1;
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "xmrender: cannot write %s: %s\n", output, std::strerror(errno));
        return 1;
    }
    std::printf("elapsed_ms=%u blocks=%llu\n", unsigned(player::song.elapsedMs),
                static_cast<unsigned long long>(done));
    return 0;
}
