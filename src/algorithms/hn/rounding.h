// Shortening an Hn number by whole limbs.
//
// A resolution is the number of limbs that a result keeps; 0 keeps them all. Unless a mode says
// otherwise, a half rounds away from zero. Infinity and NaN pass through unchanged.
#pragma once

#include "algorithms/hn/number.h"

constexpr int64_t kExact = 0;

// What a result gets that cannot be exact when nobody has asked for more: 160 bits.
constexpr int64_t kDefaultResolution = 5;

enum class HnRounding { Nearest, TowardZero, Floor, Ceiling };

// Rounds to a multiple of 2^(32 * exponent).
HnNumber HnRoundToExp(HnNumber x, int64_t exponent, HnRounding mode = HnRounding::Nearest);

// Rounds to the top `resolution` limbs.
HnNumber HnTruncateLimbs(HnNumber x, int64_t resolution, HnRounding mode = HnRounding::Nearest);

// Applies whichever of the two limits drops more. A number that loses every limb becomes zero.
HnNumber HnRoundExpRes(HnNumber x, int64_t exponent, int64_t resolution);

// Removes low zero limbs: those of a fraction up to the point, and those of an integer when it
// has an exponent already or more limbs than a non-zero `keep`.
HnNumber HnCompact(HnNumber x, int64_t keep = 0);

// Rounds a value that was computed with spare limbs, so that an exact result looks exact.
HnNumber HnFinish(HnNumber x, int64_t resolution);

// The limbs below the point, with the sign of x.
HnNumber HnFraction(const HnNumber& x);
