// Lets a recursive parser stop before the thread's stack runs out. 64-bit only.
#pragma once

#include <cstdint>

inline bool IsStackNearlyFull() {
    constexpr uintptr_t kReserve = 512 * 1024;  // Enough to report the error.

    // The thread's environment block notes where the memory reserved for its stack begins.
    uintptr_t bottom;
    asm("movq %%gs:0x1478, %0" : "=r"(bottom));
    return reinterpret_cast<uintptr_t>(&bottom) - bottom < kReserve;
}
