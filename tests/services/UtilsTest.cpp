/*
 * Checks the star records, click guard, clock readings, random range, debug line and shared object
 * of Utils against a virtual clock and a temporary store. ServicesFixture gives each test an empty
 * store, the UTC zone and a fresh Utils, so a test sets only the state it needs. Time moves only
 * when a test sets the clock, which makes exact comparisons possible. Tests that seed the random
 * source hand it back themselves, because the fixture's TearDown does not.
 */
#include "services/Utils.h"

#include "engine/core/Random.h"
#include "services/SavedKeys.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ServicesFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using UtilsTest = ServicesFixture;

TEST_F(UtilsTest, StarsAreReadWithTwoDigitKeysAndDefaultZero) {
    EXPECT_EQ(Utils::getStarsForLevel(12), 0);
    // The level is padded to at least two digits, so 7 gives "07", while 123 keeps all three.
    EXPECT_EQ(Utils::starsKeyForLevel(7), "saved_level_07_stars");
    EXPECT_EQ(Utils::starsKeyForLevel(123), "saved_level_123_stars");
    store()->setIntegerForKey("saved_level_07_stars", 2);
    EXPECT_EQ(Utils::getStarsForLevel(7), 2);
}

TEST_F(UtilsTest, StarsNeverDecreaseAndAreAlwaysWrittenAndFlushed) {
    struct Case {
        int stored; // -1: key absent
        int won;
        int expected;
    };
    const Case cases[] = {{3, 2, 3}, {3, 3, 3}, {1, 3, 3}, {-1, 0, 0}, {-1, 2, 2}, {2, 0, 2}};
    for (const Case& c : cases) {
        // Earlier cases leave a value behind; without this the -1 cases would not start from an
        // absent key.
        store()->deleteValueForKey("saved_level_05_stars");
        if (c.stored >= 0) {
            store()->setIntegerForKey("saved_level_05_stars", c.stored);
        }
        // Empties the pending writes of the setup, so the count checked below can only come from
        // setStarsForLevel.
        store()->flush();
        EXPECT_EQ(Utils::setStarsForLevel(5, c.won), c.expected) << c.stored << " " << c.won;
        // For an absent key and a win of 0 stars, the value read back would be 0 either way; only
        // the key shows that it was written.
        EXPECT_TRUE(store()->hasKey("saved_level_05_stars"));
        EXPECT_EQ(store()->pendingCount(), 0u);
        // What was flushed survives the store being closed.
        engine::UserDefault::destroyInstance();
        EXPECT_EQ(Utils::getStarsForLevel(5), c.expected);
    }
}

TEST_F(UtilsTest, ClickGuardRefusesUpToATenthOfASecondInSinglePrecision) {
    struct Case {
        double after; // seconds after an accepted click
        bool accepted;
    };
    const Case cases[] = {
        {0.050, false},
        {0.100, false},
        {0.1000000010, false}, // above 0.1 as a double, still within 0.1f
        {0.101, true},
    };
    for (const Case& c : cases) {
        // A fresh Utils has a last click time of 0, so the click at 1000.0 is far outside the
        // window. Keeping the old object would leave a time at or after 1000.0 and refuse it.
        Utils::purgeUtils();
        engine::Clock::setVirtual(1000.0);
        ASSERT_TRUE(Utils::clickDelayer()); // the first click is always accepted
        engine::Clock::setVirtual(1000.0 + c.after);
        // Capturing starts after the accepted click, so the count below covers the second click
        // alone.
        tolvane::test::LogCapture log;
        EXPECT_EQ(Utils::clickDelayer(), c.accepted) << c.after;
        EXPECT_DOUBLE_EQ(Utils::sharedUtils()->lastClickTime,
                         c.accepted ? 1000.0 + c.after : 1000.0);
        EXPECT_EQ(log.count("click delayer false cur"), c.accepted ? 0u : 1u);
    }
}

TEST_F(UtilsTest, ARefusedClickDoesNotMoveTheWindow) {
    engine::Clock::setVirtual(500.0);
    ASSERT_TRUE(Utils::clickDelayer());
    engine::Clock::setVirtual(500.06);
    EXPECT_FALSE(Utils::clickDelayer());
    engine::Clock::setVirtual(500.12); // 0.12 s after the accepted one, 0.06 after the refused
    // Had the refused click been stored as the last one, only 0.06 s would have passed and this
    // one would be refused too.
    EXPECT_TRUE(Utils::clickDelayer());
}

TEST_F(UtilsTest, LowresTimeCountsFromLocalMidnightOf2000) {
    struct Case {
        const char* tz;
        double midnight2000; // 1 January 2000, 00:00:00 local, as a Unix time
    };
    const Case cases[] = {
        {"UTC", 946684800.0}, {"America/New_York", 946702800.0}, {"Asia/Tokyo", 946652400.0}};
    for (const Case& c : cases) {
        setTimeZone(c.tz);
        engine::Clock::setVirtual(c.midnight2000 + 10.0);
        EXPECT_EQ(Utils::lowresTime(), 10u) << c.tz;
        // Fractions of a second are dropped, not rounded: 10.9 still reads as 10.
        engine::Clock::setVirtual(c.midnight2000 + 10.9);
        EXPECT_EQ(Utils::lowresTime(), 10u) << c.tz;
    }
    engine::Clock::setVirtual(946684800.0 - 100.0); // a clock set before 2000
    // The loop ends in Asia/Tokyo, where this instant is already 32300 s past local midnight of
    // 2000, so the zone must go back to UTC for the clamp to 0 to show.
    setTimeZone("UTC");
    EXPECT_EQ(Utils::lowresTime(), 0u);
}

TEST_F(UtilsTest, DayNumbersStepByOneEveryDayAcrossEveryTurnOfTheYear) {
    for (const char* tz : {"UTC", "Europe/Paris", "Pacific/Auckland"}) {
        setTimeZone(tz);
        auto dayOn = [](int y, int m, int d, int hour) {
            // localInstant converts in the zone set at the top of the loop, so setTimeZone has to
            // come first.
            engine::Clock::setVirtual(localInstant(y, m, d, hour));
            return Utils::getDaysFrom1900();
        };
        // The two instants are one hour apart, yet the day number must step, since it follows the
        // local calendar and not elapsed 24-hour spans.
        EXPECT_EQ(dayOn(2022, 1, 1, 0) - dayOn(2021, 12, 31, 23), 1) << tz; // after 365 days
        EXPECT_EQ(dayOn(2021, 1, 1, 0) - dayOn(2020, 12, 31, 23), 1) << tz; // after a leap year
        EXPECT_EQ(dayOn(2027, 1, 1, 0) - dayOn(2026, 12, 31, 23), 1) << tz;
        EXPECT_EQ(dayOn(2024, 3, 1, 12) - dayOn(2024, 2, 28, 12), 2) << tz; // 29 February
        // 1 January 1900 counts as day 0: 121 years of 365 days, 30 leap days and 364 days into
        // 2021 make 44559.
        EXPECT_EQ(dayOn(2021, 12, 31, 12), 44559) << tz; // calendar days from 1 January 1900
        EXPECT_EQ(dayOn(2021, 6, 2, 12) - dayOn(2021, 6, 1, 12), 1) << tz;
    }
}

TEST_F(UtilsTest, HiresTimeIsTheEngineClock) {
    engine::Clock::setVirtual(1234.5);
    EXPECT_DOUBLE_EQ(Utils::hiresTime(), 1234.5);
}

TEST_F(UtilsTest, RandValStaysWithinBothEnds) {
    // A fixed seed repeats the same 2000 draws on each run, so seeing both ends does not depend on
    // luck.
    engine::Random::seed(42);
    bool sawMin = false;
    bool sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = Utils::randVal(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        sawMin |= v == -2;
        sawMax |= v == 3;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(Utils::randVal(3, 3), 3);
    // The whole int range must not divide by zero.
    const int any = Utils::randVal(INT32_MIN, INT32_MAX);
    (void)any;
    engine::Random::useSystem();
}

TEST_F(UtilsTest, RandValIsMinPlusTheDrawModuloTheSpan) {
    engine::Random::seed(7);
    const uint32_t r = engine::Random::next();
    // Seeding again replays the draw just read, so randVal consumes the same r; both ends count,
    // making the span 16 - 10 + 1 = 7.
    engine::Random::seed(7);
    EXPECT_EQ(Utils::randVal(10, 16), 10 + static_cast<int>(r % 7u));
    engine::Random::useSystem();
}

TEST_F(UtilsTest, DebugLineIsTimeStampedAndCutAtTheBuffer) {
    engine::Clock::setVirtual(1000.25);
    tolvane::test::LogCapture log;
    Utils::DebugFile("aaa level %d of %s", 7, "world");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "1000.250000> aaa level 7 of world");

    log.clear();
    const std::string longText(5000, 'x');
    Utils::DebugFile("%s", longText.c_str());
    ASSERT_EQ(log.lines().size(), 1u);
    // The cut applies to the message alone: 1999 characters remain and the time stamp comes on top
    // of them.
    EXPECT_EQ(log.lines()[0], "1000.250000> " + std::string(1999, 'x'));
}

TEST_F(UtilsTest, SharedValuesStartEmptyAndPurgeStartsAfresh) {
    Utils* u = Utils::sharedUtils();
    EXPECT_EQ(u, Utils::sharedUtils());
    EXPECT_TRUE(u->languageCode.empty());
    EXPECT_EQ(u->currentLevel, 0);
    EXPECT_EQ(u->lastClickTime, 0.0);
    u->currentLevel = 9;
    Utils::purgeUtils();
    // The shared object is fetched again because u belongs to the time before the purge.
    EXPECT_EQ(Utils::sharedUtils()->currentLevel, 0);
}

} // namespace
