// The sizes, in limbs, at which Hn arithmetic changes its method. Macros set them with HnSet
// "SP1", "SP2" and "SP3". They change the speed but no value; only the text of a fraction
// depends on decimalSplitLimbs.
#pragma once

#include <cstdint>

struct HnTuning {
    static constexpr int32_t kNever = INT32_MAX;
    static constexpr int32_t kDefaultSplitPercent = 50;

    int32_t karatsubaThreshold = 23;   // A product with a shorter factor is schoolbook.
    int32_t fftThreshold = 280;        // A product of two factors this long is a transform.
    int32_t newtonInvThreshold = 80;   // A reciprocal of fewer limbs is a division.
    int32_t newtonDivThreshold = 200;  // A longer divisor is inverted by Newton's method.
    int32_t decimalSplitLimbs = 100;   // A number this long is split before it is made decimal.
    int32_t decimalSplitPercent = kDefaultSplitPercent;  // The upper piece's share of the digits.
};

inline HnTuning g_HnTuning;
