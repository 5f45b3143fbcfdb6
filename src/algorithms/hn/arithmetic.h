// Sums, products, quotients, integer powers and bit operations of Hn numbers.
//
// With a resolution, an operation does not look at limbs that rounding would drop anyway, and
// rounds its result to that many limbs. With kExact it keeps everything.
#pragma once

#include "algorithms/hn/number.h"
#include "algorithms/hn/rounding.h"

HnNumber HnAdd(const HnNumber& a, const HnNumber& b, int64_t resolution = kExact);
HnNumber HnSub(const HnNumber& a, const HnNumber& b, int64_t resolution = kExact);
HnNumber HnMul(const HnNumber& a, const HnNumber& b, int64_t resolution = kExact);

// The exact product by the transform, however short the factors are.
HnNumber HnFftMul(const HnNumber& a, const HnNumber& b);

// A quotient cannot be exact: without a resolution it is two limbs longer than the longer
// operand and has at least five. x / 0 is plus infinity for every x.
HnNumber HnDivide(const HnNumber& a, const HnNumber& b, int64_t resolution);

// The quotient cut toward zero, and a - quotient * b, which has the sign of a. Both are exact.
struct HnDivision {
    HnNumber quotient;
    HnNumber remainder;
};
HnDivision HnDivideWhole(const HnNumber& a, const HnNumber& b);

// Powers that a macro asks for are not computed above this exponent: they overflow or vanish.
constexpr int64_t kHnMaxPower = 0x10000000;

HnNumber HnIntPower(const HnNumber& x, uint32_t n, int64_t resolution = kExact);

// Combines the magnitudes, aligned at the point; the result has the sign of a.
HnNumber HnBitOp(BitOperator op, const HnNumber& a, const HnNumber& b, int64_t resolution = kExact);

// x * 2^bits, exactly.
HnNumber HnShift(const HnNumber& x, int64_t bits);

// Shifts the mantissa alone, which may grow by at most extraLimbs. Bits that leave it are lost.
HnNumber HnShiftM(HnNumber x, int64_t bits, int64_t extraLimbs);
