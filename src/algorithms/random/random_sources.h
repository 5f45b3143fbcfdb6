// What the random generators ask of the machine, so that they can be tested without it.
#pragma once

#include <cstdint>

struct RandomSources {
    int64_t (*milliseconds)();  // Since 1970.
    int64_t (*performanceCounter)();
    uint64_t (*entropy)();  // Bits that nobody can predict.
};
