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

// A reward is due when today - start equals collected: T + 3 with 3 collected pays day 4. A larger
// gap is a missed day and restarts from today. A date gone back moves the start 30 days on from
// the stored start, T to T + 30; for INT_MAX - 5 that sum would overflow, so INT_MAX is expected.
// Paying day 5 stores tomorrow as the next start, which is why today may lie one day before it
// with nothing collected.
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
        StreakCase{"date went back two days after a fresh start", T - 2, T, 0, false,
                   Outcome::DateWentBack, T + 30, 0, 0},
        StreakCase{"a day missed", T + 3, T, 2, false, Outcome::DayMissed, T + 3, 0, 0},
        StreakCase{"date went back", T - 1, T, 2, false, Outcome::DateWentBack, T + 30, 0, 0},
        StreakCase{"leaving postpones", T + 1, T, 1, true, Outcome::Postponed, T, 1, 0},
        StreakCase{"leaving changes no other rule", T + 3, T, 1, true, Outcome::DayMissed, T + 3, 0,
                   0},
        StreakCase{"start at the top of the range", 0, INT_MAX - 5, 0, false, Outcome::DateWentBack,
                   INT_MAX, 0, 0}),
    tolvane::test::CaseName());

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
