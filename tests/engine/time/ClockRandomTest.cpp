/*
 * Checks the engine's clock and random generator, both of which keep static state shared by the
 * whole process. A test that switches the clock to virtual time or seeds the generator must
 * therefore switch it back, or later tests would inherit the setting. ClockTest does this for the
 * clock in TearDown(), while the random tests end with useSystem().
 */
#include "engine/core/Clock.h"
#include "engine/core/Random.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using engine::Clock;
using engine::Random;

namespace {

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The calendar test expects Paris hours, so the zone cannot be left to the machine;
        // tzset() makes the C library take up the new TZ.
        setenv("TZ", "Europe/Paris", 1);
        tzset();
    }
    void TearDown() override {
        Clock::useWallClock();
        unsetenv("TZ");
        tzset();
    }
};

} // namespace

TEST_F(ClockTest, TheVirtualClockMovesOnlyWhenAdvanced) {
    Clock::setVirtual(1000.25);
    EXPECT_TRUE(Clock::isVirtual());
    EXPECT_EQ(Clock::hiresTime(), 1000.25);
    EXPECT_EQ(Clock::lowresTime(), 1000);
    // Sixty steps of 1/60 add up to one second only within rounding, hence the tolerance below,
    // while 1000.25 is exact in binary and can be compared directly.
    for (int frame = 0; frame < 60; ++frame) {
        Clock::advance(1.0 / 60.0);
    }
    EXPECT_NEAR(Clock::hiresTime(), 1001.25, 1e-9);
    EXPECT_EQ(Clock::lowresTime(), 1001);

    // Back on the wall clock, advancing has no effect and time is today's.
    Clock::useWallClock();
    Clock::advance(1e6);
    double now = Clock::hiresTime();
    EXPECT_GT(now, 1.7e9);
    // time() drops the fraction of the second, so the bound needs some slack; a million seconds
    // wrongly added would far exceed it.
    EXPECT_LT(now, static_cast<double>(std::time(nullptr)) + 2.0);
}

TEST_F(ClockTest, LocalCalendarFollowsTheTimeZone) {
    struct Case {
        time_t t;
        int year, month, day, hour;
    };
    // Paris is UTC+1 in winter and UTC+2 in summer.
    const Case cases[] = {
        {1766448000, 2025, 12, 23, 1}, // 2025-12-23 00:00 UTC
        {1751328000, 2025, 7, 1, 2},   // 2025-07-01 00:00 UTC
        {0, 1970, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        std::tm tm = Clock::localTime(c.t);
        EXPECT_EQ(tm.tm_year + 1900, c.year);
        EXPECT_EQ(tm.tm_mon + 1, c.month);
        EXPECT_EQ(tm.tm_mday, c.day);
        EXPECT_EQ(tm.tm_hour, c.hour);
        // The way back must give the same instant, in winter and summer time alike.
        EXPECT_EQ(Clock::makeTime(tm), c.t);
    }
    // mktime normalises: day 32 of December is 1 January.
    std::tm tm = Clock::localTime(1766448000);
    // 23 + 9 = 32, one past the end of December.
    tm.tm_mday += 9;
    std::tm next = Clock::localTime(Clock::makeTime(tm));
    EXPECT_EQ(next.tm_year + 1900, 2026);
    EXPECT_EQ(next.tm_mon, 0);
    EXPECT_EQ(next.tm_mday, 1);
}

TEST(RandomTest, ASeedGivesTheSameSequenceEveryTime) {
    auto draw = [](uint64_t seed) {
        Random::seed(seed);
        std::vector<uint32_t> v;
        for (int i = 0; i < 64; ++i) {
            v.push_back(Random::next());
        }
        return v;
    };
    auto a = draw(42);
    EXPECT_EQ(draw(42), a);
    EXPECT_NE(draw(43), a);
    // No value repeats among the 64 draws; with a fixed seed this cannot vary between runs.
    EXPECT_EQ(std::set<uint32_t>(a.begin(), a.end()).size(), a.size());
    Random::useSystem();
    EXPECT_FALSE(Random::isSeeded());
}

TEST(RandomTest, BoundedDrawsStayInRangeAndCoverIt) {
    for (bool seeded : {true, false}) {
        SCOPED_TRACE(seeded ? "seeded" : "system");
        if (seeded) {
            Random::seed(7);
        } else {
            Random::useSystem();
        }
        std::vector<int> hits(6, 0);
        for (int i = 0; i < 6000; ++i) {
            uint32_t r = Random::uniform(6);
            ASSERT_LT(r, 6u);
            ++hits[r];
            double d = Random::nextDouble();
            ASSERT_GE(d, 0.0);
            ASSERT_LT(d, 1.0);
        }
        for (int h : hits) {
            // For fair draws the spread is about 29 around 1000, so 800 is nearly seven deviations
            // away and the unseeded pass practically never fails by chance.
            EXPECT_GT(h, 800); // each face about 1000 times
        }
        // A bound of 0 leaves no valid result, and the expected answer is 0.
        EXPECT_EQ(Random::uniform(0), 0u);
        EXPECT_EQ(Random::uniform(1), 0u);
    }
    Random::useSystem();
}
