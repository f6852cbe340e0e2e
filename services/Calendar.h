#pragma once

// Calendar day counts (proleptic Gregorian), for day numbers that step by one every day,
// across the turn of every year.
namespace Calendar {

bool isLeapYear(int year);
int daysInYear(int year);
// Days from 1 January 1900 to the given date (month 1 to 12, day 1 to 31): 0 for that day.
int daysFrom1900(int year, int month, int day);

} // namespace Calendar
