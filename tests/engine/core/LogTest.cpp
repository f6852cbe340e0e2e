#include "engine/core/Log.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(LogTest, SinkReceivesFormattedLinesWithoutNewline) {
    tolvane::test::LogCapture capture;
    engine::log("value %d of %s\n", 7, "seven");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "value 7 of seven");
}

TEST(LogTest, QuietByDefaultOnStderr) {
    engine::Log::resetSink();
    engine::Log::setEnabled(false);
    testing::internal::CaptureStderr();
    engine::log("hidden line");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    engine::Log::setEnabled(true);
    testing::internal::CaptureStderr();
    engine::log("shown line");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "shown line\n");
    engine::Log::setEnabled(false);
}

TEST(LogTest, LongLinesAreCutNotOverrun) {
    tolvane::test::LogCapture capture;
    const std::string big(10000, 'x');
    engine::log("%s", big.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_GT(capture.lines()[0].size(), 1000u);
    EXPECT_LT(capture.lines()[0].size(), big.size());
}

} // namespace
