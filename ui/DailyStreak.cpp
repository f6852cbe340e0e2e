#include "ui/DailyStreak.h"

#include <algorithm>
#include <climits>

namespace DailyStreak {

namespace {

constexpr Reward kRewards[kDays] = {
    {50, "coins_2.png"}, {50, "coins_2.png"},  {50, "coins_2.png"},
    {50, "coins_2.png"}, {500, "coins_3.png"},
};

// A start day stored near the top of the range must not wrap when moved ahead.
int movedAhead(int start) {
    const int64_t moved = static_cast<int64_t>(start) + kDateBackDays;
    return moved > INT_MAX ? INT_MAX : static_cast<int>(moved);
}

} // namespace

const Reward& rewardForDay(int day) {
    return kRewards[std::clamp(day, 1, kDays) - 1];
}

Check check(int today, int start, int collected, bool leaving) {
    Check result{Outcome::AlreadyPaid, start, collected, 0};
    // After day 5 the next streak starts tomorrow; the rest of today is not a date gone back
    // (that would push the start 30 days ahead at every visit, and no reward would come again).
    if (collected == 0 && static_cast<int64_t>(start) - today == 1) {
        return result;
    }
    if (today < start) {
        result.start = movedAhead(start);
        result.collected = 0;
        // Still before the (moved) start: nothing is due.
        result.outcome = Outcome::DateWentBack;
        return result;
    }
    const int64_t elapsed = static_cast<int64_t>(today) - start;
    if (elapsed == collected) {
        if (leaving) {
            result.outcome = Outcome::Postponed;
            return result;
        }
        result.outcome = Outcome::RewardDue;
        result.day = collected + 1;
        if (result.day == kDays) {
            result.start = today + 1; // the next streak starts tomorrow
            result.collected = 0;
        } else {
            result.collected = collected + 1;
        }
        return result;
    }
    if (elapsed > collected) {
        result.outcome = Outcome::DayMissed;
        result.start = today;
        result.collected = 0;
    }
    return result;
}

} // namespace DailyStreak
