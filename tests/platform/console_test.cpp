// What the tools write while a ConsoleCapture lives goes to the capture, from both streams and in
// order; before and after it, to the streams.
#include <gtest/gtest.h>

#include "platform/console.h"

TEST(ConsoleCapture, TakesBothStreamsWhileItLives) {
    testing::internal::CaptureStdout();
    platform::writeOut("before\n");
    std::string captured;
    {
        platform::ConsoleCapture capture;
        platform::writeOut("one\n");
        platform::writeError("two\n");
        platform::writeOut("three\n");
        captured = capture.text();
    }
    platform::writeOut("after\n");
    EXPECT_EQ(captured, "one\ntwo\nthree\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "before\nafter\n");
}

TEST(ConsoleCapture, APosixProcessNeverLeavesItsConsole) { EXPECT_FALSE(platform::leaveConsoleIfAlone()); }
