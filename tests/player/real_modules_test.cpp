// Every XM module of Debian's vodovod and flobopuyo games (their music only, as test input)
// loads, builds records the player can play without leaving its blocks, and loads the same way
// from a file as from memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "player/heap.h"
#include "player/loader.h"
#include "player/records.h"
#include "player/source.h"
#include "support/song_snapshot.h"
#include "support/xm_writer.h"

namespace player {
namespace {

// The modules the set-up fetched into the cache (the script fails, naming `make deps`, without them).
std::vector<std::string> cachedModules() {
    // Both macros stand for path strings supplied by the build; the script is expected to print
    // one module path per line on its standard output.
    const std::string command =
        std::string(SELFPATCH_FETCH_MODULES) + " --cached " + SELFPATCH_MODULE_CACHE;
    std::vector<std::string> paths;
    FILE* pipe = popen(command.c_str(), "r");
    // With no pipe the list comes back empty, which the test's check for at least ten paths turns
    // into a failure.
    if (pipe == nullptr) return paths;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        // fgets keeps the line ending, which has to go before the text can serve as a file name; a
        // line that is blank after that adds no path.
        std::string path(line);
        while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
        if (!path.empty()) paths.push_back(path);
    }
    // pclose waits for the script and returns its exit status. This is an EXPECT, as the function
    // has a value to return and an ASSERT can't be used in it.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return paths;
}

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterator passes raw bytes without skipping whitespace, and the empty
    // braces make the end iterator. A file that can't be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// What the mixer and sequencer rely on in a loaded song.
void expectPlayable(const std::string& name) {
    // The checks below multiply by the channel count, so a bad one stops this function. An ASSERT
    // here returns to the caller, which then carries on with the same module.
    ASSERT_GE(song.channelCount, 1) << name;
    ASSERT_LE(song.channelCount, 64) << name;
    for (int i = 0; i < song.songLength; ++i)
        EXPECT_LT(song.orderTable[i], song.patternCount) << name << " order " << i;
    // Only the low byte of the count is in use: 0x100 would mean no instruments.
    const int instruments = song.instrumentCount & 0xFF;
    int sounding = 0;
    for (int p = 0; p < song.patternCount; ++p) {
        const PatternEntry& pattern = song.patternTable[p];
        // Cells are null exactly when the pattern has no rows, which is why the loop below can
        // index them without a null check.
        EXPECT_EQ(pattern.cells == nullptr, pattern.rows == 0) << name << " pattern " << p;
        for (int c = 0; c < pattern.rows * song.channelCount; ++c)
            EXPECT_LE(pattern.cells[c].instrument, instruments) << name << " pattern " << p;
    }
    for (int i = 0; i < instruments; ++i) {
        for (const Sample* s : song.instrumentTable[i].samples) {
            if (s == nullptr) continue;
            // One past the last frame of the loop, counted in frames from the start of the data.
            const uint32_t end = s->loopStart + s->loopLength;
            EXPECT_LE(end, s->length) << name << " instrument " << i;
            EXPECT_LE(s->loopType, 3) << name;
            if (s->length == 0) continue;
            ++sounding;
            const int16_t* d = s->data();
            // The data has a guard frame on each side. The one before the start repeats the first
            // frame.
            EXPECT_EQ(d[-1], d[0]) << name << " instrument " << i;
            if (s->loopType == 1) {
                // After a forward loop the guard holds the frame that plays next: with start 0 and
                // length 64, d[64] equals d[0].
                EXPECT_EQ(d[end], d[s->loopStart]) << name << " " << i;
            } else if (s->loopType == 2) {
                // A ping-pong loop turns round at its end, so the guard repeats the last frame.
                EXPECT_EQ(d[end], d[end - 1]) << name << " " << i;
            }
        }
    }
    EXPECT_GT(sounding, 0) << name << " has no sample data";
}

TEST(RealModules, EveryGameModuleLoads) {
    const std::vector<std::string> paths = cachedModules();
    ASSERT_GE(paths.size(), 10u) << "vodovod and flobopuyo carry ten modules";
    for (const std::string& path : paths) {
        const std::string name = path.substr(path.rfind('/') + 1);
        const std::vector<uint8_t> bytes = readAll(path);
        ASSERT_TRUE(xmtest::load(bytes)) << name;
        expectPlayable(name);
        // The snapshot has to be taken now, because the load from the file below replaces the
        // song.
        const std::vector<uint8_t> fromMemory = xmtest::snapshotSong();

        ASSERT_TRUE(CreatePlayerHeap());
        UseSource(FileSource, path.c_str(), 0);
        ASSERT_TRUE(source.reader.open()) << name;
        EXPECT_TRUE(LoadModule()) << name;
        source.reader.close();
        EXPECT_EQ(xmtest::snapshotSong(), fromMemory) << name;
    }
    DestroyPlayerHeap();
    // The song's tables pointed into the heap just destroyed, so they are cleared for later tests.
    song = SongState{};
}

}  // namespace
}  // namespace player
