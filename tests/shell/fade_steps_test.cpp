/*
 * Feeds each opacity a step returns into the next call until an empty result ends the fade, and
 * checks where closing is allowed.
 */
#include "shell/fade_steps.h"

#include <gtest/gtest.h>

TEST(Fade, FadeInTakes51StepsAndStopsOnThe52ndTick) {
    uint8_t opacity = 0;
    int ticks = 0;
    while (std::optional<uint8_t> next = FadeInStep(opacity)) {
        EXPECT_EQ(*next, opacity + 5);
        opacity = *next;
        ++ticks;
        ASSERT_LE(ticks, 51);
    }
    EXPECT_EQ(opacity, 255);
    EXPECT_EQ(ticks, 51);  // the 52nd tick found nothing to do
}

TEST(Fade, FadeOutAsksToCloseOnThe50thTick) {
    uint8_t opacity = 255;
    int tick = 1;
    // The count starts at 1 so that it includes the refused call: 49 steps of 5 take 255 down to
    // 10, and the 50th call returns nothing.
    for (; std::optional<uint8_t> next = FadeOutStep(opacity); ++tick) {
        EXPECT_EQ(*next, opacity - 5);
        opacity = *next;
        ASSERT_LT(tick, 50);
    }
    EXPECT_EQ(tick, 50);
    EXPECT_EQ(opacity, 10);
}

TEST(Fade, CloseIsAcceptedAtTenOrBelow) {
    for (int opacity : {0, 5, 10}) EXPECT_TRUE(CloseAllowed(uint8_t(opacity))) << opacity;
    for (int opacity : {15, 100, 255}) EXPECT_FALSE(CloseAllowed(uint8_t(opacity))) << opacity;
    // Below the threshold a fade-out tick never lowers the opacity further.
    EXPECT_FALSE(FadeOutStep(5));
    EXPECT_FALSE(FadeOutStep(0));
}
