#include "player/loader.h"

#include <gtest/gtest.h>

#include "player/heap.h"
#include "player/records.h"
#include "support/xm_writer.h"

namespace player {
namespace {

TEST(LoadModule, SmokeDefaultModule) {
    ASSERT_TRUE(xmtest::load(xmtest::Module{}));
    EXPECT_EQ(song.channelCount, 4);
}

}  // namespace
}  // namespace player
