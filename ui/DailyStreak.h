#pragma once

#include <cstdint>

// The five-day login streak: what each day pays, and what one status check does with the
// stored start day and count of rewards collected. Day numbers are calendar days.
namespace DailyStreak {

inline constexpr int kDays = 5;
// When the date went back the start moves this far ahead, but never further than this past
// today: once the date is right again, rewards resume within as many days.
inline constexpr int kDateBackDays = 30;

struct Reward {
    int coins;
    const char* icon; // shown once the day is reached
};

// Days 1 to 5; a day outside reads as the nearest one.
const Reward& rewardForDay(int day);

enum class Outcome {
    DateWentBack, // today is before the start: the start moves ahead, nothing paid
    RewardDue,    // the next reward is paid now
    Postponed,    // due, but the menu is being left: offered at the next entry
    DayMissed,    // a day was missed: a new streak starts today, nothing paid now
    AlreadyPaid, // today's reward was paid (also the day 5 was paid: the next streak is tomorrow's)
};

struct Check {
    Outcome outcome;
    int start;     // to store as the streak's start day
    int collected; // to store as the rewards collected
    int day;       // the day being rewarded (1 to 5) when the outcome is RewardDue, else 0
};

// One status check, given today's day number, the stored start and count, and whether the
// menu is being left.
Check check(int today, int start, int collected, bool leaving);

// A stored start day as this version counts days. Earlier versions counted 366 days a year
// (years since 1900 x 366 + day of the year), which reads some 90 days ahead of today; a
// stored day further ahead than any this version stores that reads as such a day within
// kDateBackDays of today is converted, anything else is taken as it is.
int storedStartDay(int stored, int today);

} // namespace DailyStreak
