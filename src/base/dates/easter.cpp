/*
 * Adds two remainders to 22 March, the wait for the spring full moon and then for a Sunday, and
 * carries the sum into April.
 */
#include "base/dates/easter.h"

// Gauss's rule.
DayOfYear ComputeEaster(unsigned year) {
    constexpr int kMarch = 3;
    constexpr int kApril = 4;
    constexpr int kDaysOfMarch = 31;
    constexpr int kEarliestDay = 22;

    const unsigned century = year / 100;
    const unsigned lunarYear = year % 19;
    const unsigned droppedLeapDays = century - century / 4;
    const unsigned moonShift = 15 + droppedLeapDays - (8 * century + 13) / 25;
    const int toFullMoon = (moonShift + 19 * lunarYear) % 30;
    const int toSunday =
        (4 + droppedLeapDays + 2 * (year % 4) + 4 * (year % 7) + 6 * toFullMoon) % 7;

    // For 2024 this is 22 + 4 + 5 = 31, still in March.
    const int dayOfMarch = kEarliestDay + toFullMoon + toSunday;
    if (dayOfMarch <= kDaysOfMarch) return {kMarch, dayOfMarch};

    // The church sets the two latest full moons a day earlier, which can gain a week.
    const bool weekEarlier =
        toSunday == 6 && (toFullMoon == 29 || (toFullMoon == 28 && lunarYear > 10));
    // In 1981 the remainders are 29 and 6: 57 - 31 gives 26, less 7 is 19 April.
    return {kApril, dayOfMarch - kDaysOfMarch - (weekEarlier ? 7 : 0)};
}
