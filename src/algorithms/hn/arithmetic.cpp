/*
 * Computes with Hn numbers, each a sign, a natural number as mantissa and an exponent that counts
 * limbs. Sums and bit operations bring both operands to one unit with Align, products and
 * quotients work on the mantissas and correct the exponent afterwards. NaN, infinity and zero are
 * sorted out before that, because their mantissas do not tell the value. Most results go through
 * HnTruncateLimbs last, so helpers may return more limbs than were asked for.
 */
#include "algorithms/hn/arithmetic.h"

#include <algorithm>
#include <bit>

#include "algorithms/hn/computation.h"
#include "algorithms/hn/natural/division.h"
#include "algorithms/hn/natural/product.h"

namespace {

// Two magnitudes as multiples of one unit.
struct Aligned {
    Natural a;
    Natural b;
    int64_t exponent;
};

Aligned Align(const HnNumber& a, const HnNumber& b, int64_t resolution) {
    const bool aIsLower = a.exponent < b.exponent;
    const HnNumber& lower = aIsLower ? a : b;
    const HnNumber& higher = aIsLower ? b : a;
    int64_t exponent = lower.exponent;
    if (resolution > kExact) {
        // Limbs further down could not show in the rounded result. With a lower.Top() of 0,
        // resolution 4 and a higher exponent of -3, the unit is -5. The upper bound keeps the
        // operand with the higher exponent whole.
        exponent = std::clamp<int64_t>(lower.Top() - resolution - 1, exponent, higher.exponent);
    }
    return {a.InUnitsOf(exponent), b.InUnitsOf(exponent), exponent};
}

// Whether `small` is zero, or lies wholly below the limbs that a result as large as `large` keeps.
bool Vanishes(const HnNumber& small, const HnNumber& large, int64_t resolution) {
    if (small.IsZero()) return true;
    // The top of a zero says nothing about size, so a zero never makes another number vanish.
    return !large.IsZero() && resolution > kExact && large.Top() - small.Top() > resolution;
}

HnNumber SpecialSum(const HnNumber& a, const HnNumber& b, bool bNegative) {
    if (a.IsNaN() || b.IsNaN()) return HnNumber::NaN();
    // One of the two is special, so if b is finite, a is the infinity.
    if (!b.IsInfinite()) return a;
    if (a.IsInfinite() && a.negative != bNegative) return HnNumber::NaN();
    return HnNumber::Infinity(bNegative);
}

// a + |b|, or a - |b|.
HnNumber SignedSum(const HnNumber& a, const HnNumber& b, bool bNegative, int64_t resolution) {
    // The sign of b itself is not looked at, which lets HnSub pass the opposite one: 5 - (-3) adds
    // the magnitudes, while 3 - 5 takes x from y and gets the sign in bNegative.
    if (a.IsSpecial() || b.IsSpecial()) return SpecialSum(a, b, bNegative);
    if (Vanishes(b, a, resolution)) return a;
    if (Vanishes(a, b, resolution)) return {b.mantissa, b.exponent, bNegative};

    auto [x, y, exponent] = Align(a, b, resolution);
    if (a.negative == bNegative) return HnNumber::Make(std::move(x) + y, exponent, a.negative);
    if (x == y) return {};
    if (x > y) return HnNumber::Make(std::move(x) - y, exponent, a.negative);
    return HnNumber::Make(std::move(y) - x, exponent, bNegative);
}

HnNumber Product(const HnNumber& a, const HnNumber& b,
                 Natural (*multiply)(const Natural&, const Natural&)) {
    const bool negative = a.negative != b.negative;
    if (a.IsNaN() || b.IsNaN()) return HnNumber::NaN();
    // Tested before zero, so infinity times zero gives infinity.
    if (a.IsInfinite() || b.IsInfinite()) return HnNumber::Infinity(negative);
    if (a.IsZero() || b.IsZero()) return {};
    return HnNumber::Make(multiply(a.mantissa, b.mantissa), int64_t{a.exponent} + b.exponent,
                          negative);
}

// The quotient where the divisor is zero or an operand is not finite.
HnNumber SpecialQuotient(const HnNumber& a, const HnNumber& b) {
    if (b.IsZero()) return HnNumber::Infinity();
    if (a.IsNaN() || b.IsNaN() || (a.IsInfinite() && b.IsInfinite())) return HnNumber::NaN();
    return a.IsInfinite() ? HnNumber::Infinity(a.negative != b.negative) : HnNumber{};
}

bool HasSpecialQuotient(const HnNumber& a, const HnNumber& b) {
    return b.IsZero() || a.IsSpecial() || b.IsSpecial();
}

// How many limbs of a quotient are computed. The first is zero when a starts lower than b.
int64_t QuotientLimbs(const Natural& a, const Natural& b, int64_t resolution) {
    const int64_t ofOperands = std::max(std::max(a.Size(), b.Size()) + 2, kDefaultResolution);
    return std::max(ofOperands + (a.TopLimb() < b.TopLimb() ? 1 : 0), resolution + 1);
}

}  // namespace

HnNumber HnAdd(const HnNumber& a, const HnNumber& b, int64_t resolution) {
    return HnTruncateLimbs(SignedSum(a, b, b.negative, resolution), resolution);
}

HnNumber HnSub(const HnNumber& a, const HnNumber& b, int64_t resolution) {
    return HnTruncateLimbs(SignedSum(a, b, !b.negative, resolution), resolution);
}

HnNumber HnMul(const HnNumber& a, const HnNumber& b, int64_t resolution) {
    const int64_t needed = resolution + 1;
    // Factors are cut to one limb more than the result keeps, so the cost follows the resolution
    // and not their length.
    if (resolution > kExact && std::max(a.Count(), b.Count()) > needed) {
        return HnTruncateLimbs(
            Product(HnTruncateLimbs(a, needed, HnRounding::TowardZero),
                    HnTruncateLimbs(b, needed, HnRounding::TowardZero), operator*),
            resolution);
    }
    return HnTruncateLimbs(Product(a, b, operator*), resolution);
}

HnNumber HnFftMul(const HnNumber& a, const HnNumber& b) { return Product(a, b, FftProduct); }

HnNumber HnDivide(const HnNumber& a, const HnNumber& b, int64_t resolution) {
    if (HasSpecialQuotient(a, b)) return SpecialQuotient(a, b);
    if (a.IsZero()) return {};
    // Moves a up so that the whole quotient has the wanted limbs; the exponent takes the shift
    // back. For 1 / 3 without a resolution, six limbs are planned and the shift is 5, which gives
    // five limbs of 0x55555555 below a zero one. QuotientLimbs exceeds the size of a, so the shift
    // is positive.
    const int64_t shift =
        QuotientLimbs(a.mantissa, b.mantissa, resolution) - 1 + b.Count() - a.Count();
    auto [quotient, remainder] = Divide(a.mantissa.ShiftedByLimbs(shift), b.mantissa);
    HnNumber result = HnNumber::Make(std::move(quotient), int64_t{a.exponent} - b.exponent - shift,
                                     a.negative != b.negative);
    if (remainder.IsZero() || (a.exponent == 0 && b.exponent == 0)) {
        result = HnCompact(std::move(result));
    }
    return HnTruncateLimbs(std::move(result), resolution);
}

HnDivision HnDivideWhole(const HnNumber& a, const HnNumber& b) {
    if (b.IsZero()) return {SpecialQuotient(a, b), {}};
    if (a.IsSpecial() || b.IsNaN()) return {SpecialQuotient(a, b), HnNumber::NaN()};
    // This also handles an infinite b, which has no mantissa to divide by: the quotient is 0 and a
    // remains.
    if (HnCompareMag(a, b) < 0) return {{}, a};
    // In this unit both operands are whole, so nothing is lost. It cancels out of the quotient but
    // still scales the remainder: -7 by 2 gives -3 and -1.
    const int64_t unit = std::min({a.exponent, b.exponent, 0});
    auto [quotient, remainder] = Divide(a.InUnitsOf(unit), b.InUnitsOf(unit));
    const bool negativeRemainder = a.negative && !remainder.IsZero();
    return {{std::move(quotient), 0, a.negative != b.negative},
            HnCompact(HnNumber::Make(std::move(remainder), unit, negativeRemainder))};
}

HnNumber HnIntPower(const HnNumber& x, uint32_t n, int64_t resolution) {
    if (n == 0) return HnNumber::One();
    if (x.IsNaN()) return x;
    if (resolution == kExact && !x.mantissa.IsZero()) {
        // x has at least 2^(BitLength - 1) as its mantissa, so this is a lower bound for the
        // power, and a hopeless one fails before any work.
        RequireLimbs((x.mantissa.BitLength() - 1) * n / kLimbBits);
    }
    // The error of the first square is multiplied by n, and a top limb may hold a single bit.
    const int64_t working = resolution == kExact ? kExact : resolution + 2;
    HnNumber power = x;
    // The top bit of n is covered by starting with x. For n = 13, binary 1101, the powers are 3, 6
    // and 13.
    for (int bit = std::bit_width(n) - 2; bit >= 0; --bit) {
        power = HnMul(power, power, working);
        if ((n >> bit & 1) != 0) power = HnMul(power, x, working);
    }
    return HnTruncateLimbs(std::move(power), resolution);
}

HnNumber HnBitOp(BitOperator op, const HnNumber& a, const HnNumber& b, int64_t resolution) {
    if (a.IsSpecial() || b.IsSpecial()) return HnNumber::NaN();
    // And is left out because an operand without bits in a place clears that place instead of
    // leaving the other one as it is.
    if (op != BitOperator::And) {
        if (Vanishes(b, a, resolution)) return a;
        if (Vanishes(a, b, resolution)) return b;
    }
    const auto [x, y, exponent] = Align(a, b, resolution);
    return HnNumber::Make(CombineBits(op, x, y), exponent, a.negative);
}

HnNumber HnShift(const HnNumber& x, int64_t bits) {
    if (x.IsSpecial()) return x;
    // Whole limbs only change the exponent, so a long shift does not lengthen the mantissa by
    // them.
    const auto [limbs, rest] = SplitBitCount(bits);
    return HnNumber::Make(x.mantissa << rest, x.exponent + limbs, x.negative);
}

HnNumber HnShiftM(HnNumber x, int64_t bits, int64_t extraLimbs) {
    // The exponent stays, so a two-limb mantissa shifted left by 32 bits loses its top limb when
    // extraLimbs is 0.
    const int64_t room = std::max<int64_t>(x.Count() + extraLimbs, 0);
    x.mantissa = (bits >= 0 ? x.mantissa << bits : x.mantissa >> -bits).LowLimbs(room);
    return x;
}
