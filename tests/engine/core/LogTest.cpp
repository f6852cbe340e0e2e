/*
 * Checks where log lines go and in what form, seen once through a capturing sink and once through
 * standard error. The sink and the debug switch are shared by the whole process, so the tests that
 * read standard error reset the sink first and leave the switch off at the end.
 */
#include "engine/core/Log.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(LogTest, SinkReceivesFormattedLinesWithoutNewline) {
    tolvane::test::LogCapture capture;
    engine::log("value %d of %s\n", 7, "seven");
    ASSERT_EQ(capture.lines().size(), 1u);
    // The newline that ended the format string is gone: a sink gets the bare text of the line.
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
    // The message had no newline of its own, so the one seen here was added on the way to standard
    // error.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "shown line\n");
    engine::Log::setEnabled(false);
}

// Warnings and errors are for the player: they reach standard error with or without --debug.
TEST(LogTest, WarningsAndErrorsAlwaysReachStderr) {
    struct Case {
        bool debug;
        void (*write)();
        const char* expected;
    };
    // The first field is the debug switch. With it off, warnings and errors still appear behind
    // their prefix, and the last row shows a plain log line vanishing.
    const Case cases[] = {
        {false, [] { engine::logWarning("store %s kept", "a"); },
         "tolvane: warning: store a kept\n"},
        {false, [] { engine::logError("no level %d", 2); }, "tolvane: error: no level 2\n"},
        {true, [] { engine::logWarning("w"); }, "tolvane: warning: w\n"},
        {false, [] { engine::log("debug only"); }, ""},
    };
    engine::Log::resetSink();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        engine::Log::setEnabled(c.debug);
        testing::internal::CaptureStderr();
        c.write();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
    engine::Log::setEnabled(false);
}

// What a server or a file name brings reaches the terminal as text, never as its control codes.
TEST(LogTest, ControlBytesReachStderrEscaped) {
    engine::Log::resetSink();
    engine::Log::setEnabled(true);
    testing::internal::CaptureStderr();
    engine::log("Response message: %s", "a\x1b[2J\rb\tc\x7f\nd");
    // Each control byte turns into \x and two hex digits: escape is \x1b, carriage return \x0d,
    // delete \x7f and the inner newline \x0a. The tab passes through, and only the closing newline
    // is a real one.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Response message: a\\x1b[2J\\x0db\tc\\x7f\\x0ad\n");
    engine::Log::setEnabled(false);
}

TEST(LogTest, ASinkSeesEachLinesLevel) {
    tolvane::test::LogCapture capture;
    engine::log("d");
    engine::logWarning("w");
    engine::logError("e");
    EXPECT_EQ(capture.countAt(engine::LogLevel::Debug, "d"), 1u);
    EXPECT_EQ(capture.countAt(engine::LogLevel::Warning, "w"), 1u);
    EXPECT_EQ(capture.countAt(engine::LogLevel::Error, "e"), 1u);
    // Without a text the count covers the whole level, so the debug and error lines must not show
    // up as warnings.
    EXPECT_EQ(capture.countAt(engine::LogLevel::Warning), 1u);
}

TEST(LogTest, LongLinesAreCutNotOverrun) {
    tolvane::test::LogCapture capture;
    const std::string big(10000, 'x');
    engine::log("%s", big.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    // The bounds only say that a long line keeps more than 1000 characters and loses some of its
    // 10000. The exact cut is left open.
    EXPECT_GT(capture.lines()[0].size(), 1000u);
    EXPECT_LT(capture.lines()[0].size(), big.size());
}

} // namespace
