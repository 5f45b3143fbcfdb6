#include "algorithms/hn/roots.h"

#include <bit>
#include <cmath>

#include "algorithms/hn/arithmetic.h"
#include "algorithms/hn/computation.h"
#include "algorithms/hn/tuning.h"

namespace {

// One for a top limb that holds a single bit, one for the errors of rounding.
constexpr int64_t kGuardLimbs = 2;

// What the estimate in double precision is good for.
constexpr int64_t kEstimateBits = 46;

// Only the exponent is beyond the range of a double, and it can be divided as an integer.
HnNumber EstimateInverseRoot(const HnNumber& x, uint32_t degree) {
    const int64_t exponent = HnBitExponent(x);
    const double mantissa = HnToDouble(HnShift(x, -exponent));
    const double logarithm = static_cast<double>(exponent % degree) + std::log2(mantissa);
    return HnShift(DoubleToHn(std::exp2(-logarithm / degree)), -(exponent / degree));
}

// x^(-1/degree) of a positive x, with a relative error below 2^-bits.
HnNumber InverseRoot(const HnNumber& x, uint32_t degree, int64_t bits) {
    if (bits <= kEstimateBits) return EstimateInverseRoot(x, degree);

    // A step squares the error and multiplies it by about half the degree.
    const HnNumber r = InverseRoot(x, degree, (bits + std::bit_width(degree)) / 2 + 2);
    const int64_t limbs = bits / kLimbBits + 1 + kGuardLimbs;
    const HnNumber error = HnSub(HnNumber::One(), HnMul(x, HnIntPower(r, degree, limbs), limbs));
    const HnNumber step = HnDivide(error, {Natural(degree)}, limbs);
    return HnAdd(r, HnMul(r, step, limbs), limbs);
}

// The exponent is divided beforehand, so that the powers of the root stay in range.
HnNumber RootOfMagnitude(const HnNumber& number, int64_t degree, int64_t limbs) {
    const int64_t working = limbs + kGuardLimbs;
    RequireLimbs(working);
    const HnNumber x = HnNumber::Make(number.mantissa, number.exponent % degree);
    const auto n = static_cast<uint32_t>(std::abs(degree));
    const HnNumber inverse = InverseRoot(x, n, working * kLimbBits);
    const HnNumber root =
        degree < 0 ? inverse : HnMul(x, HnIntPower(inverse, n - 1, working), working);
    return HnShift(root, number.exponent / degree * kLimbBits);
}

}  // namespace

HnNumber HnRoot(const HnNumber& x, int32_t degree, int64_t limbs) {
    if (degree == 0) return HnNumber::One();
    if (degree == 1 || x.IsNaN()) return x;
    if (x.IsZero()) return degree > 0 ? HnNumber{} : HnNumber::Infinity();
    if (x.negative && degree % 2 == 0) return HnNumber::NaN();
    if (x.IsInfinite()) return degree > 0 ? x : HnNumber{};
    HnNumber root = HnFinish(RootOfMagnitude(x, degree, limbs), limbs);
    root.negative = x.negative;
    return root;
}

HnNumber HnSqrtAlt(const HnNumber& x, int64_t limbs) {
    if (x.IsSpecial() || x.IsZero() || x.negative) return HnSqrt(x, limbs);
    const int64_t unit = x.Top() / 2 - limbs - kGuardLimbs;
    const Natural square = x.InUnitsOf(2 * unit);

    // From above, the iteration falls until it has reached the integer part of the root.
    Natural root = Natural(1) << (square.BitLength() + 1) / 2;
    for (;;) {
        Natural next = (root + square / root) >> 1;
        if (next >= root) return HnFinish(HnNumber::Make(std::move(root), unit), limbs);
        root = std::move(next);
    }
}

HnNumber HnReciprocal(const HnNumber& x, int64_t limbs) {
    if (limbs >= g_HnTuning.newtonInvThreshold) return HnRoot(x, -1, limbs);
    return HnFinish(HnDivide(HnNumber::One(), x, limbs + kGuardLimbs), limbs);
}
