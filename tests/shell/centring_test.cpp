#include "shell/centring.h"

#include <gtest/gtest.h>

namespace {

const ScreenRect primary = {0, 0, 1920, 1080};
// A second monitor to the left of the primary one, at negative coordinates.
const ScreenRect left = {-1280, -200, 0, 824};

bool same(const ScreenRect& a, const ScreenRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(Centring, PicksTheMonitorUnderThePointer) {
    std::vector<ScreenRect> monitors = {primary, left};
    EXPECT_TRUE(same(MonitorUnderPointer(monitors, {-1, 500}, primary), left));
    EXPECT_TRUE(same(MonitorUnderPointer(monitors, {-1280, -200}, primary), left));
    EXPECT_TRUE(same(MonitorUnderPointer(monitors, {0, 0}, primary), primary));
    // Right and bottom edges belong to the next monitor, or to none.
    EXPECT_TRUE(same(MonitorUnderPointer({left}, {0, 10}, primary), primary));
    EXPECT_TRUE(same(MonitorUnderPointer({left}, {-10, 824}, primary), primary));
}

TEST(Centring, FirstContainingMonitorWins) {
    ScreenRect mirror = {0, 0, 1920, 1080};
    ScreenRect other = {0, 0, 800, 600};
    EXPECT_TRUE(same(MonitorUnderPointer({mirror, other}, {10, 10}, {0, 0, 1, 1}), mirror));
}

TEST(Centring, NoMonitorsMeansThePrimaryScreen) {
    EXPECT_TRUE(same(MonitorUnderPointer({}, {5000, 5000}, primary), primary));
}

TEST(Centring, HalvesTruncateTowardZero) {
    // (1024 - 343) / 2 = 340.5 gives 340.
    ScreenPoint origin = CentredOrigin({0, 0, 1024, 768}, 343, 427);
    EXPECT_EQ(origin.x, 340);
    EXPECT_EQ(origin.y, 170);
    origin = CentredOrigin(left, 343, 427);
    EXPECT_EQ(origin.x, -1280 + 468);
    EXPECT_EQ(origin.y, -200 + 298);
    // A window wider than its monitor: -3 / 2 gives -1, not -2.
    origin = CentredOrigin({100, 0, 200, 100}, 103, 100);
    EXPECT_EQ(origin.x, 99);
}
