// How the benchmark programs take their times, the same way as harness.py does for the peers.
#pragma once

#include <algorithm>
#include <chrono>

// The shortest of a few runs of work(), in seconds.
template <typename Work>
double BestTime(Work work, int repeats = 3) {
    auto best = std::chrono::duration<double>::max();
    for (; repeats > 0; --repeats) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min<decltype(best)>(best, std::chrono::steady_clock::now() - start);
    }
    return best.count();
}
