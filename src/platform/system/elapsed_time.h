// The high-resolution clock that macros read and restart through RelTime.
#pragma once

#include <cstdint>

enum class ClockMode {
    Read,
    Reset,  // Starts again from 0, and reads that.
    Lap,    // Reads, then starts again from 0.
};

// Turns the readings of a counter into the ticks since a start. Should the counter ever jump back,
// as it does between the cores of some machines, the clock stands still for that one reading.
class ElapsedClock {
public:
    int64_t Ticks(int64_t counter, ClockMode mode);

private:
    int64_t start_ = 0;
    int64_t last_ = 0;
};

int64_t ReadPerformanceCounter();

// Until it is first reset, the clock counts from the start of Windows.
double ElapsedSeconds(ClockMode mode = ClockMode::Read);
