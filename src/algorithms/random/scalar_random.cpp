/*
 * Draws numbers from a linear congruential generator and, in some modes, from the performance
 * counter. Draw first has ChooseMode settle the mode and the seed, then takes two steps of the
 * generator and renews the mixing word. Both happen before the mode is looked at, so they advance
 * even if a counter is returned.
 */
#include "algorithms/random/scalar_random.h"

#include "base/arithmetic/random_cores.h"

namespace {

constexpr int32_t kStirred = 1;
constexpr int32_t kReadMixingWord = 32;
constexpr int32_t kReadTimestamp = 33;
constexpr int32_t kReadCounter = 34;

constexpr int32_t kRequestStirred = -1;
constexpr int32_t kRequestTimeSeed = -2;
constexpr int32_t kRequestCounterSeed = -3;

constexpr uint32_t kLow30Bits = (1 << 30) - 1;

}  // namespace

double ScalarRandom::Draw(int32_t range, int32_t request) {
    const int32_t mode = ChooseMode(range, request);
    // The first draw fills bits 15 to 29 and the second bits 0 to 14.
    uint32_t bits = Next15Bits() << 15;
    bits ^= Next15Bits();
    mixingWord_ = mixingWord_ << 5 ^ CoarseCounter();

    if (mode == kStirred) {
        // Shifting by 2 widens the 30 bits to 32, to match the mixing word and the factor.
        if (range == 0) return (bits << 2 ^ mixingWord_) * 0x1p-32;
        bits ^= mixingWord_ & kLow30Bits;
    } else if (mode == -range) {
        if (mode == kReadCounter) return static_cast<uint32_t>(sources_.performanceCounter());
        if (mode == kReadTimestamp) mixingWord_ = static_cast<uint32_t>(ReadTimestampCounter());
        if (mode == kReadTimestamp || mode == kReadMixingWord) {
            return static_cast<int32_t>(mixingWord_);
        }
    }
    // A range of 5 takes the remainder by 6, so 0 to 5. Adding 1 without sign keeps the largest
    // range from overflowing.
    return range > 0 ? bits % (static_cast<uint32_t>(range) + 1) : bits * 0x1p-30;
}

int32_t ScalarRandom::ChooseMode(int32_t range, int32_t request) {
    // The first draw is seeded from the time whatever it requests; the steps below may replace
    // that seed.
    if (mode_ == kUnseeded || request == kRequestTimeSeed ||
        (request == kRequestStirred && mode_ != kStirred)) {
        state_ = static_cast<uint32_t>(sources_.milliseconds() / 1000);
        mode_ = kStirred;
    }
    const bool asksForTime = request == kRequestStirred || request == kRequestTimeSeed;
    if (request == 0 || (asksForTime && range >= 0)) return mode_;

    const int32_t mode = request == kRequestCounterSeed ? kStirred : -request;
    if (range >= -1) {
        mode_ = mode;
        state_ = range >= 0 ? CoarseCounter() : 1;
    }
    return mode;
}

// The linear congruential generator that the C standard gives as its example of rand.
uint32_t ScalarRandom::Next15Bits() {
    state_ = state_ * 1103515245 + 12345;
    return state_ >> 16 & 0x7FFF;
}

uint32_t ScalarRandom::CoarseCounter() const {
    return static_cast<uint32_t>(sources_.performanceCounter() / 4);
}
