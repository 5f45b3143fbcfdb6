// The small generator behind the special modes of the built-in Random (platform/system/random.h).
//
// Two draws of 15 bits make a number. In its usual mode the performance counter is stirred in;
// other modes leave it out or hand out the counters themselves.
#pragma once

#include "algorithms/random/random_sources.h"

class ScalarRandom {
public:
    explicit constexpr ScalarRandom(RandomSources sources) : sources_(sources) {}

    // An integer 0..range for a positive range, else a value in [0, 1).
    //
    //   request 0        stays in the present mode
    //   request -1, -2   the usual mode, seeded from the time (-1: unless it is on already)
    //   request -3       the usual mode, seeded like any other
    //   any other        mode -request, seeded from the counter, or with 1 when the range is -1;
    //                    with a range below -1 the mode holds for this draw only, unseeded
    //
    // Range and request both -32, -33 or -34 give the mixing word, the time-stamp counter or the
    // performance counter.
    double Draw(int32_t range, int32_t request);

private:
    static constexpr int32_t kUnseeded = -1;

    int32_t ChooseMode(int32_t range, int32_t request);
    uint32_t Next15Bits();
    uint32_t CoarseCounter() const;

    RandomSources sources_;
    int32_t mode_ = kUnseeded;
    uint32_t state_ = 1;
    uint32_t mixingWord_ = 0;
};
