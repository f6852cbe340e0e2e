#pragma once

#include <string>

// Every value read from the store is input: a file edited by hand, written by another build or
// damaged may hold any number. Each int key with a range is brought into it where it is read
// (the store applies the rule installed here to every stored int it hands out), and every sum
// made of a stored value stays within an int.
namespace SavedRange {

struct Range {
    int min;
    int max;
};

inline constexpr int kLevels = 35;
inline constexpr int kMaxStars = 3;
inline constexpr int kMaxStreakDays = 4; // rewards collected before the fifth day's
inline constexpr int kLastLanguage = 7;  // the eight languages count from 0
// -1: the revive offer's state between a lost last life and the player's answer.
inline constexpr int kMinLives = -1;
inline constexpr int kMaxLives = 3;

// The range of a key's stored value; false when any int is a valid value.
bool rangeFor(const std::string& key, Range& out);

// The stored `value` of `key` brought into its range.
int clampToRange(const std::string& key, int value);

// value + amount, held within the int range instead of overflowing.
int sum(int value, int amount);

// Makes the store apply clampToRange to every stored int it reads.
void install();

} // namespace SavedRange
