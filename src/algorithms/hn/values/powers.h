// Powers and roots as the language computes them.
//
// Without a resolution a positive integer power is exact. A root or a reciprocal cannot be: it
// gets one limb more than its argument, at least five, and keeps that as its resolution.
#pragma once

#include "algorithms/hn/values/value.h"

HnValue HnRootValue(const HnNumber& x, int32_t degree, int64_t resolution);

// A square root that comes out as an integer stays without a resolution.
HnValue HnSqrtValue(const HnValue& x, int64_t resolution);

// x^y where y is an integer of one limb or the reciprocal of an integer.
std::optional<HnValue> HnPowerReal(const HnNumber& x, double y, int64_t resolution);

// x^y for any y.
HnValue HnPower(const HnNumber& x, const HnNumber& y, int64_t resolution);
