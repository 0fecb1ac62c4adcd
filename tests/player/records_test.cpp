/*
 * Checks the integer conversion from BPM to frames per tick, and the copy between voices that
 * carries volume, gain, increment and ramp but leaves the target's sample and position alone.
 */
#include "player/records.h"

#include <gtest/gtest.h>

namespace player {
namespace {

TEST(SetTempo, FramesPerTickFromBpm) {
    // The result is 120000 / bpm, truncated: 127 gives 944. A tempo of 0 counts as 1.
    const struct {
        uint32_t bpm;
        int32_t frames;
    } cases[] = {{125, 960}, {32, 3750}, {0, 120000}, {127, 944}, {255, 470}};
    for (const auto& c : cases) {
        setTempo(c.bpm);
        EXPECT_EQ(song.framesPerTick, c.frames) << "bpm " << c.bpm;
    }
}

TEST(Voice, SwitchCopiesTheSettingsGroupOnly) {
    Voice from{}, to{};
    from.finalVolume = 100;
    from.gainLeft = 7;
    from.increment = 2;
    from.rampLeftStep = 0.5f;
    from.positionFrac = 99;
    Sample s{};
    from.sample = &s;
    copySettings(to, from);
    EXPECT_EQ(to.finalVolume, 100);
    EXPECT_EQ(to.gainLeft, 7);
    EXPECT_EQ(to.increment, 2u);
    EXPECT_EQ(to.rampLeftStep, 0.5f);
    EXPECT_EQ(to.sample, nullptr);
    EXPECT_EQ(to.positionFrac, 0u);
}

}  // namespace
}  // namespace player
