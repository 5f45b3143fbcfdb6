#include "platform/system/elapsed_time.h"

#include "platform/win32.h"

namespace {

ElapsedClock g_Clock;

double TicksPerSecond() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart);
}

}  // namespace

int64_t ElapsedClock::Ticks(int64_t counter, ClockMode mode) {
    if (counter < last_) start_ -= last_ - counter;
    last_ = counter;
    const int64_t ticks = mode == ClockMode::Reset ? 0 : counter - start_;
    if (mode != ClockMode::Read) start_ = counter;
    return ticks;
}

int64_t ReadPerformanceCounter() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

double ElapsedSeconds(ClockMode mode) {
    static const double ticksPerSecond = TicksPerSecond();
    return static_cast<double>(g_Clock.Ticks(ReadPerformanceCounter(), mode)) / ticksPerSecond;
}
