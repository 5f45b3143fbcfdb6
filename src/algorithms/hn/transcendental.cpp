#include "algorithms/hn/transcendental.h"

#include <algorithm>
#include <cmath>

#include "algorithms/hn/arithmetic.h"
#include "algorithms/hn/computation.h"
#include "algorithms/hn/natural/digits.h"
#include "algorithms/hn/roots.h"

namespace {

constexpr int64_t kGuardLimbs = 3;

// A request that misses the cache computes a little more, for the next one.
constexpr int64_t kPiReserveLimbs = 10;
HnNumber g_PiCache;

// From e^(2^36) on, the exponent of the result is out of range.
constexpr int64_t kExpOverflowBits = 36;

HnNumber Half(const HnNumber& x) { return HnShift(x, -1); }

// Whether a and b agree in the upper half of their limbs, so that their mean is the limit.
bool HalfConverged(const HnNumber& a, const HnNumber& b, int64_t limbs) {
    const HnNumber gap = HnSub(a, b, limbs);
    return gap.IsZero() || gap.Top() < a.Top() - limbs / 2;
}

HnNumber Agm(HnNumber a, HnNumber b, int64_t limbs) {
    for (;;) {
        HnNumber mean = Half(HnAdd(a, b, limbs));
        if (HalfConverged(a, b, limbs)) return mean;
        b = HnSqrt(HnMul(a, b, limbs), limbs);
        a = std::move(mean);
    }
}

// ln(4 / k) * 2 / pi, to twice as many limbs as k has zeros after the point.
HnNumber ScaledLnOfInverse(const HnNumber& k, int64_t limbs) {
    return HnReciprocal(Agm(HnNumber::One(), k, limbs), limbs);
}

// ln x is the difference of ln(4 / k) and ln(4 / (k x)) for a tiny k. An x with limbs before
// the point or zeros after it moves k x, so k is chosen to keep both tiny.
HnNumber Ln(const HnNumber& x, int64_t limbs) {
    const int64_t zeros = limbs / 2 + 1;
    if (x.Top() > INT32_MAX / 2 || x.Top() < INT32_MIN / 2) {
        return HnShift(Ln(HnSqrt(x, limbs), limbs), 1);
    }
    const HnNumber k = HnNumber::Make(Natural(1), -zeros - std::max<int64_t>(x.Top(), 0));
    const HnNumber difference =
        HnSub(ScaledLnOfInverse(k, limbs), ScaledLnOfInverse(HnMul(k, x, limbs), limbs));
    return Half(HnMul(difference, HnPi(limbs), limbs));
}

// e^x - 1 for a small x.
HnNumber HnExpSeries(const HnNumber& x, int64_t limbs) {
    HnNumber sum = x;
    HnNumber term = x;
    for (uint32_t n = 2; !term.IsZero() && term.Top() > -limbs; ++n) {
        const int64_t needed = limbs + term.Top();
        term = HnDivide(HnMul(term, x, needed), {Natural(n)}, needed);
        sum = HnAdd(sum, term, limbs);
    }
    return sum;
}

}  // namespace

HnNumber HnAgm(const HnNumber& a, const HnNumber& b, int64_t limbs) {
    // With the larger one near 1, no product overflows.
    const int64_t scale = std::max(a.Top(), b.Top()) * kLimbBits;
    const HnNumber x = HnShift(a, -scale);
    const HnNumber y = HnShift(b, -scale);
    const int64_t working = limbs + kGuardLimbs;
    const HnNumber product = HnMul(x, y, working);
    if (product.IsSpecial() || product.IsZero() || product.negative) {
        FailHnComputation(Error::BadParameters);
    }
    HnNumber mean = HnFinish(HnShift(Agm(HnAbs(x), HnAbs(y), working), scale), limbs);
    mean.negative = a.negative;
    return mean;
}

// The method of Gauss and Legendre.
HnNumber HnPiAgm(int64_t fractionLimbs) {
    const int64_t limbs = fractionLimbs + 1 + kGuardLimbs;
    HnNumber a = HnNumber::One();
    HnNumber b = HnSqrt(Half(a), limbs);
    HnNumber s = Half(a);
    for (int step = 1; !HalfConverged(a, b, limbs); ++step) {
        const HnNumber halfGap = Half(HnSub(a, b));
        s = HnSub(s, HnShift(HnMul(halfGap, halfGap, limbs), step), limbs);
        b = HnSqrt(HnMul(a, b, limbs), limbs);
        a = HnSub(a, halfGap, limbs);
    }
    const HnNumber sum = HnAdd(a, b);
    return HnRoundToExp(Half(HnDivide(HnMul(sum, sum, limbs), s, limbs)), -fractionLimbs);
}

HnNumber HnPi(int64_t fractionLimbs) {
    // One limb more than is asked for decides the rounding.
    if (g_PiCache.Count() < fractionLimbs + 2) g_PiCache = HnPiAgm(fractionLimbs + kPiReserveLimbs);
    const int64_t exponent = -fractionLimbs - 1;
    return HnRoundToExp(HnNumber::Make(g_PiCache.InUnitsOf(exponent), exponent), -fractionLimbs);
}

std::string PiDigits(int32_t count) {
    constexpr int64_t kGroup = 8;
    constexpr int64_t kDefaultCount = 64;
    const int64_t wanted = count == 0 ? kDefaultCount : std::abs(int64_t{count});
    const int64_t length = (wanted + kGroup - 1) / kGroup * kGroup;
    const HnNumber pi = HnPi(static_cast<int64_t>(length / kDigitsPerLimb) + kGuardLimbs);
    std::string digits = DecimalDigits(HnMul(pi, {PowerOfTen(length - 1)}).InUnitsOf(0));
    if (count >= 0) digits.insert(1, 1, '.');
    return digits;
}

HnNumber HnLn(const HnNumber& x, int64_t limbs) {
    if (x.IsNaN()) return x;
    if (x.IsZero() || x.negative) FailHnComputation(Error::BadParameters);
    if (x.IsInfinite()) return x;

    // Near 1 the logarithm is small, and as many limbs cancel as it has zeros after the point.
    const HnNumber distance = HnSub(x, HnNumber::One(), x.Count() + 1);
    if (distance.IsZero()) return {};
    const int64_t cancelled = std::max<int64_t>(-distance.Top(), 0);
    return HnTruncateLimbs(Ln(x, limbs + cancelled + kGuardLimbs + 1), limbs);
}

HnNumber HnLogBase(const HnNumber& x, const HnNumber& base, int64_t limbs) {
    const int64_t working = limbs + kGuardLimbs;
    return HnFinish(HnDivide(HnLn(x, working), HnLn(base, working), working), limbs);
}

// The series converges fast for x / 2^n, and n squarings lead back.
HnNumber HnExp(const HnNumber& x, int64_t limbs) {
    if (x.IsNaN()) return x;
    if (x.IsZero()) return HnNumber::One();
    if (x.IsInfinite() || HnBitExponent(x) >= kExpOverflowBits) {
        return x.negative ? HnNumber{} : HnNumber::Infinity();
    }
    RequireLimbs(limbs);
    const auto smallBits = static_cast<int64_t>(std::sqrt(static_cast<double>(limbs) * kLimbBits));
    const int64_t halvings = std::max<int64_t>(HnBitExponent(x) + smallBits, 0);
    const int64_t working = limbs + halvings / kLimbBits + kGuardLimbs;
    HnNumber power = HnAdd(HnNumber::One(), HnExpSeries(HnShift(x, -halvings), working), working);
    for (int64_t i = 0; i < halvings; ++i) power = HnMul(power, power, working);
    return HnFinish(std::move(power), limbs);
}

HnNumber HnPowerGeneral(const HnNumber& x, const HnNumber& y, int64_t limbs) {
    if (x.IsZero()) return y.negative ? HnNumber::Infinity() : HnNumber{};
    if (x.negative && !y.IsInteger()) return HnNumber::NaN();

    // The limbs of y ln x before the point only decide the exponent of the result.
    const int64_t working = limbs + kExpOverflowBits / kLimbBits + kGuardLimbs;
    const HnNumber logarithm = HnLn(HnAbs(x), working);
    HnNumber power = HnExp(logarithm.IsZero() ? logarithm : HnMul(logarithm, y, working), limbs);
    if (x.negative) power.negative = y.mantissa[-int64_t{y.exponent}] % 2 != 0;
    return power;
}
