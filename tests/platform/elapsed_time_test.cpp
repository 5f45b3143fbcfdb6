#include "platform/system/elapsed_time.h"

#include <gtest/gtest.h>

TEST(ElapsedClock, ResetsTakesLapsAndNeverRunsBackwards) {
    using enum ClockMode;
    const struct {
        int64_t counter;
        ClockMode mode;
        int64_t ticks;
    } readings[] = {
        {100, Read, 100}, {110, Reset, 0}, {130, Read, 20}, {50, Read, 20},
        {55, Read, 25},   {60, Lap, 30},   {67, Lap, 7},
    };
    ElapsedClock clock;
    for (const auto& r : readings) EXPECT_EQ(clock.Ticks(r.counter, r.mode), r.ticks) << r.counter;
}
