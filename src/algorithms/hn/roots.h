// Roots and reciprocals of Hn numbers, rounded to `limbs` limbs (at least one).
//
// All of them come from one Newton iteration for x^(-1/n), which needs no long division and
// doubles its precision with every step. It carries spare limbs, so a root that can be exact is.
#pragma once

#include "algorithms/hn/number.h"

// x^(1/degree). A negative degree gives the reciprocal of the root and 0 gives 1. An even root
// of a negative number is NaN.
HnNumber HnRoot(const HnNumber& x, int32_t degree, int64_t limbs);

inline HnNumber HnSqrt(const HnNumber& x, int64_t limbs) { return HnRoot(x, 2, limbs); }

// The second square root (HnSet "Switch"), by Heron's iteration on integers.
HnNumber HnSqrtAlt(const HnNumber& x, int64_t limbs);

HnNumber HnReciprocal(const HnNumber& x, int64_t limbs);
