#include "engine/system/FrameRateMeter.h"

#include <gtest/gtest.h>

namespace {

using engine::FrameRateMeter;

TEST(FrameRateMeterTest, FpsIsFramesOverWallTimeAndWorkIsTheFramesOwn) {
    FrameRateMeter meter;
    // Three frames of 4, 6 and 20 ms of work, each given a 50 ms slot: 20 fps.
    meter.addFrame(0.004, 0.050);
    meter.addFrame(0.006, 0.050);
    meter.addFrame(0.020, 0.050);
    EXPECT_EQ(meter.frames(), 3u);
    EXPECT_NEAR(meter.framesPerSecond(), 20.0, 1e-9);
    EXPECT_NEAR(meter.meanWorkMilliseconds(), 10.0, 1e-9);
    EXPECT_NEAR(meter.worstWorkMilliseconds(), 20.0, 1e-9);
    EXPECT_EQ(meter.summary(),
              "3 frames in 0.15 s: 20.0 fps, work 10.00 ms a frame (worst 20.00 ms)");
}

TEST(FrameRateMeterTest, AFrameLastsAtLeastItsWorkAndNothingIsNegative) {
    FrameRateMeter meter;
    meter.addFrame(0.030, 0.010); // a clock read out of order cannot make it shorter
    meter.addFrame(-1.0, 0.010);
    EXPECT_NEAR(meter.framesPerSecond(), 2.0 / 0.040, 1e-9);
    EXPECT_NEAR(meter.meanWorkMilliseconds(), 15.0, 1e-9);
}

TEST(FrameRateMeterTest, NoFramesSaysZero) {
    FrameRateMeter meter;
    EXPECT_EQ(meter.framesPerSecond(), 0.0);
    EXPECT_EQ(meter.meanWorkMilliseconds(), 0.0);
    EXPECT_EQ(meter.summary(), "0 frames in 0.00 s: 0.0 fps, work 0.00 ms a frame (worst 0.00 ms)");
}

} // namespace
