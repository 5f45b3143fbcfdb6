// Pi, the arithmetic-geometric mean, the logarithm and the exponential function of Hn numbers.
//
// Each works with spare limbs and rounds to `limbs` limbs (at least one). Pi and the logarithm
// rest on the mean, which doubles its correct digits with every step.
#pragma once

#include <string>

#include "algorithms/hn/number.h"

// Fails with Error::BadParameters unless a and b are finite, not zero and of one sign.
HnNumber HnAgm(const HnNumber& a, const HnNumber& b, int64_t limbs);

// Pi with that many limbs after the point: computed afresh, or cut from the longest one so far.
HnNumber HnPiAgm(int64_t fractionLimbs);
HnNumber HnPi(int64_t fractionLimbs);

// The text of !SPi: the count is rounded up to a multiple of 8 and 0 means 64. A negative count
// leaves the point out.
std::string PiDigits(int32_t count);

// Fails with Error::BadParameters for zero and for negative numbers.
HnNumber HnLn(const HnNumber& x, int64_t limbs);
HnNumber HnLogBase(const HnNumber& x, const HnNumber& base, int64_t limbs);

HnNumber HnExp(const HnNumber& x, int64_t limbs);

// exp(y ln x). A negative x gives NaN unless y is an integer.
HnNumber HnPowerGeneral(const HnNumber& x, const HnNumber& y, int64_t limbs);
