// How an arbitrary-precision computation fails, and how it stays responsive.
//
// Any sum can run out of memory and any product can be stopped by the user, so the formulas of
// this folder would drown in error checks. They throw instead, and RunHnComputation is the one
// place that turns this back into an error code:
//
//   return RunHnComputation(PumpAndKeepRunning, [&] { result = HnPi(limbs); });
#pragma once

#include <cstdint>
#include <functional>

#include "base/error.h"

// Asked many times a second during long work; false stops the computation with Error::Stopped.
// It may itself compute with Hn numbers.
using HnKeepGoing = bool (*)();

Error RunHnComputation(HnKeepGoing keepGoing, const std::function<void()>& work);

// Abandons the running computation.
[[noreturn]] void FailHnComputation(Error error);

// Called by loops that can run for long.
void HnCheckpoint();

constexpr int64_t kHnMaxLimbs = 0x20000000;

// Fails with Error::OutOfMemory when no number can be that long.
inline void RequireLimbs(uint64_t count) {
    if (count > kHnMaxLimbs) FailHnComputation(Error::OutOfMemory);
}
