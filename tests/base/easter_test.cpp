/*
 * Compares computed Easter Sundays with known ones, given as month and day.
 */
#include "base/dates/easter.h"

#include <gtest/gtest.h>

TEST(Easter, KnownDates) {
    // March 22 and April 25 are the earliest and latest possible dates.
    const std::pair<unsigned, DayOfYear> cases[] = {
        {2024, {3, 31}}, {1981, {4, 19}}, {1954, {4, 18}}, {1886, {4, 25}},
        {1943, {4, 25}}, {2285, {3, 22}}, {2018, {4, 1}},
    };
    for (const auto& [year, date] : cases) EXPECT_EQ(ComputeEaster(year), date) << year;
}
