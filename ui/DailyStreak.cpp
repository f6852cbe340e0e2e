#include "ui/DailyStreak.h"

#include "services/Calendar.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace DailyStreak {

namespace {

constexpr int kOldDaysPerYear = 366;

constexpr Reward kRewards[kDays] = {
    {50, "coins_2.png"}, {50, "coins_2.png"},  {50, "coins_2.png"},
    {50, "coins_2.png"}, {500, "coins_3.png"},
};

// The date went back. The first time in a streak (rewards collected) the start moves 30 days
// ahead; at any time it is held within 30 days of today, so a start pushed far ahead (a clock
// that was years ahead, or set back again and again) runs out within 30 days of a right date.
int movedAhead(int today, int start, int collected) {
    const int64_t latest = static_cast<int64_t>(today) + kDateBackDays;
    const int64_t moved = collected > 0 ? static_cast<int64_t>(start) + kDateBackDays : start;
    return static_cast<int>(std::min(moved, latest));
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
        result.start = movedAhead(today, start, collected);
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

int storedStartDay(int stored, int today) {
    if (static_cast<int64_t>(stored) - today <= kDateBackDays || stored < 0) {
        return stored;
    }
    const int yearsSince1900 = stored / kOldDaysPerYear;
    const int dayOfYear = stored % kOldDaysPerYear;
    const int year = 1900 + yearsSince1900;
    if (dayOfYear >= Calendar::daysInYear(year)) {
        return stored;
    }
    const int converted = Calendar::daysFrom1900(year, 1, 1) + dayOfYear;
    return std::abs(static_cast<int64_t>(converted) - today) <= kDateBackDays ? converted : stored;
}

} // namespace DailyStreak
