/*
 * Holds stored ints to the limits the game can use. Once install has handed clampToRange to the
 * store, a read value passes through it with its key; rangeFor takes the limits from kRanges or,
 * for a level's stars, from the shape of the key. A key that matches neither keeps its value. sum
 * stands apart and guards arithmetic on values already read.
 */
#include "services/SavedRange.h"

#include "engine/core/Log.h"
#include "engine/system/UserDefault.h"
#include "services/SavedKeys.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

namespace SavedRange {

namespace {

struct KeyRange {
    const char* key;
    Range range;
};

constexpr KeyRange kRanges[] = {
    {SavedKeys::SAVED_COINS, {0, INT_MAX}},
    {SavedKeys::SAVED_LIVES, {kMinLives, kMaxLives}},
    {SavedKeys::SAVED_MAX_LEVEL, {0, kLevels}},
    {SavedKeys::SAVED_CUR_LEVEL, {1, kLevels}},
    {SavedKeys::SAVED_LANGUAGE, {-1, kLastLanguage}},
    {SavedKeys::DAILY_LOGIN_NUM_DAYS, {0, kMaxStreakDays}},
};

// A key of the stars format, for any level number: its text before and after the number.
bool isStarsKey(const std::string& key) {
    const std::string_view format = SavedKeys::SAVED_LEVEL_STARS_FORMAT;
    const size_t number = format.find('%');
    const std::string_view before = format.substr(0, number);
    const std::string_view after = format.substr(format.find('d', number) + 1);
    // The length test comes first: it demands at least one digit and keeps key.size() -
    // after.size() from wrapping. "saved_level_07_stars" leaves "07"; "saved_level__stars" is
    // refused.
    if (key.size() <= before.size() + after.size() || key.compare(0, before.size(), before) != 0 ||
        key.compare(key.size() - after.size(), after.size(), after) != 0) {
        return false;
    }
    const std::string_view digits =
        std::string_view(key).substr(before.size(), key.size() - before.size() - after.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool rangeFor(const std::string& key, Range& out) {
    for (const KeyRange& entry : kRanges) {
        if (key == entry.key) {
            out = entry.range;
            return true;
        }
    }
    if (isStarsKey(key)) {
        out = {0, kMaxStars};
        return true;
    }
    return false;
}

int clampToRange(const std::string& key, int value) {
    Range range{};
    // Stored lives of 9 are returned as 3. The stored number is not rewritten here, so another
    // read of it clamps and logs again.
    if (!rangeFor(key, range) || (value >= range.min && value <= range.max)) {
        return value;
    }
    const int clamped = std::clamp(value, range.min, range.max);
    engine::log("store: %s = %d is out of its range %d to %d; read as %d", key.c_str(), value,
                range.min, range.max, clamped);
    return clamped;
}

int sum(int value, int amount) {
    // Widened before the addition: INT_MAX + 1 is 2147483648 in 64 bits, then held at 2147483647.
    const int64_t total = static_cast<int64_t>(value) + amount;
    return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

void install() {
    engine::UserDefault::setIntegerRule(clampToRange);
}

} // namespace SavedRange
