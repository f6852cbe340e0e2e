// The streak rule on its own: one status check for each stored state.
#include "ui/DailyStreak.h"

#include "tests/support/CaseName.h"

#include <climits>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using DailyStreak::Outcome;

// One row of the rule: the stored state and the date going in, then what must be stored and paid.
// The fields ending in 2 are the expected new values of start and collected.
struct StreakCase {
    const char* name;
    int today, start, collected;
    bool leaving;
    Outcome outcome;
    // day is the streak day being paid, 1 to 5, or 0 when nothing is paid.
    int start2, collected2, day;
};

// Found by argument-dependent lookup, so it must stay in the namespace of StreakCase; failures
// then print the case name instead of raw bytes.
void PrintTo(const StreakCase& c, std::ostream* os) {
    *os << c.name;
}

class StreakCheck : public ::testing::TestWithParam<StreakCase> {};

TEST_P(StreakCheck, StoresAndPaysAsTheRuleSays) {
    const StreakCase& c = GetParam();
    const DailyStreak::Check r = DailyStreak::check(c.today, c.start, c.collected, c.leaving);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.start, c.start2);
    EXPECT_EQ(r.collected, c.collected2);
    EXPECT_EQ(r.day, c.day);
}

constexpr int T = 46000; // a day number in 2025

INSTANTIATE_TEST_SUITE_P(
    Cases, StreakCheck,
    ::testing::Values(
        StreakCase{"first day", T, T, 0, false, Outcome::RewardDue, T, 1, 1},
        StreakCase{"second day", T + 1, T, 1, false, Outcome::RewardDue, T, 2, 2},
        StreakCase{"fourth day", T + 3, T, 3, false, Outcome::RewardDue, T, 4, 4},
        StreakCase{"fifth day starts the next streak tomorrow", T + 4, T, 4, false,
                   Outcome::RewardDue, T + 5, 0, 5},
        StreakCase{"same day again", T, T, 1, false, Outcome::AlreadyPaid, T, 1, 0},
        // The next streak starts tomorrow: the rest of the day is not a date gone back.
        StreakCase{"fifth day paid then the same day", T + 4, T + 5, 0, false, Outcome::AlreadyPaid,
                   T + 5, 0, 0},
        StreakCase{"fifth day paid then the next day", T + 5, T + 5, 0, false, Outcome::RewardDue,
                   T + 5, 1, 1},
        // With nothing collected the start only waits; it is never more than 30 days ahead.
        StreakCase{"date went back two days after a fresh start", T - 2, T, 0, false,
                   Outcome::DateWentBack, T, 0, 0},
        StreakCase{"a day missed", T + 3, T, 2, false, Outcome::DayMissed, T + 3, 0, 0},
        StreakCase{"date went back", T - 1, T, 2, false, Outcome::DateWentBack, T + 29, 0, 0},
        StreakCase{"date went back far", T - 365, T, 2, false, Outcome::DateWentBack, T - 335, 0,
                   0},
        // The penalty is finite: a start pushed ahead waits for today, no further.
        StreakCase{"waiting out the penalty", T + 10, T + 30, 0, false, Outcome::DateWentBack,
                   T + 30, 0, 0},
        StreakCase{"the penalty has run out", T + 30, T + 30, 0, false, Outcome::RewardDue, T + 30,
                   1, 1},
        StreakCase{"a clock years ahead set right", T, T + 1000, 0, false, Outcome::DateWentBack,
                   T + 30, 0, 0},
        StreakCase{"leaving postpones", T + 1, T, 1, true, Outcome::Postponed, T, 1, 0},
        StreakCase{"leaving changes no other rule", T + 3, T, 1, true, Outcome::DayMissed, T + 3, 0,
                   0},
        StreakCase{"start at the top of the range", 0, INT_MAX - 5, 2, false, Outcome::DateWentBack,
                   30, 0, 0},
        StreakCase{"today at the top of the range", INT_MAX, INT_MAX - 5, 2, false,
                   Outcome::DayMissed, INT_MAX, 0, 0}),
    tolvane::test::CaseName());

// Start days stored by earlier versions (366 a year) read as the same calendar day; anything
// this version stores reads as it is.
TEST(StreakStoredStart, OldDayNumbersAreConvertedAndNewOnesKept) {
    const int today = 46089;    // 10 March 2026 in calendar days from 1900
    const int oldToday = 46184; // the same day as earlier versions counted it
    struct Row {
        const char* name;
        int stored, read;
    } rows[] = {
        {"old today", oldToday, today},
        {"old yesterday", oldToday - 1, today - 1},
        {"old start pushed 30 days ahead", oldToday + 30, today + 30},
        {"new today", today, today},
        {"new start 30 days ahead", today + 30, today + 30},
        {"new start four days back", today - 4, today - 4},
        // Far ahead, but not a day near today in the old count either: a clock set back.
        {"a start a year ahead", today + 365, today + 365},
        {"old number of a day past the year's end", 126 * 366 + 365, 126 * 366 + 365},
        {"negative", -5, -5},
        {"top of the range", INT_MAX, INT_MAX},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DailyStreak::storedStartDay(row.stored, today), row.read) << row.name;
    }
}

// A full streak pays 4 * 50 + 500 = 700 coins.
TEST(StreakRewards, FiftyForFourDaysThenFiveHundred) {
    for (int day = 1; day <= 4; ++day) {
        EXPECT_EQ(DailyStreak::rewardForDay(day).coins, 50) << day;
        // The icon is compared by its characters; EXPECT_EQ would compare pointers.
        EXPECT_STREQ(DailyStreak::rewardForDay(day).icon, "coins_2.png") << day;
    }
    EXPECT_EQ(DailyStreak::rewardForDay(5).coins, 500);
    EXPECT_STREQ(DailyStreak::rewardForDay(5).icon, "coins_3.png");
}

} // namespace
