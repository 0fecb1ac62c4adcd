#include "player/records.h"

#include <cstring>

namespace player {

namespace {
// The empty sample with room for its guard frames, so it can be played like any other.
struct {
    Sample record;
    int16_t frames[Sample::FramesInFront + Sample::FramesBehind];
} emptyBlock;
}  // namespace

Sample& emptySample = emptyBlock.record;

const Instrument emptyInstrument{};
SongState song;
PlayerState playerState;

void copySettings(Voice& to, const Voice& from) {
    constexpr size_t first = offsetof(Voice, finalVolume);
    constexpr size_t end = offsetof(Voice, rampLeftStep) + sizeof(float);
    std::memcpy(reinterpret_cast<char*>(&to) + first, reinterpret_cast<const char*>(&from) + first,
                end - first);
}

void setTempo(uint32_t bpm) { song.framesPerTick = bpm == 0 ? 120000 : int32_t(120000 / bpm); }

}  // namespace player
