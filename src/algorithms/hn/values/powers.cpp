/*
 * Computes powers and roots, and settles which resolution each result carries. HnPower hands a
 * short exponent to HnPowerReal, which makes a root of a reciprocal such as 0.5 and a plain power
 * of a whole number. When HnPowerReal answers nothing, or the exponent is not short,
 * HnPowerGeneral does the work.
 */
#include "algorithms/hn/values/powers.h"

#include <algorithm>
#include <cmath>

#include "algorithms/hn/arithmetic.h"
#include "algorithms/hn/roots.h"
#include "algorithms/hn/transcendental.h"

namespace {

int64_t WorkingLimbs(const HnNumber& x, int64_t resolution) {
    return resolution > kExact ? resolution : std::max(x.Count() + 1, kDefaultResolution);
}

// Above kHnMaxPower only the size of x against 1 matters: below it the answer is 0, above it
// infinity, and 1 stays 1. An odd n keeps the sign of x.
HnNumber WholePower(const HnNumber& x, uint32_t n, int64_t resolution) {
    if (n <= kHnMaxPower || x.IsNaN()) return HnIntPower(x, n, resolution);
    const auto size = HnCompareMag(x, HnNumber::One());
    if (size < 0) return {};
    const bool negative = x.negative && n % 2 != 0;
    return size > 0 ? HnNumber::Infinity(negative) : HnNumber{Natural(1), 0, negative};
}

bool IsWholeUpTo(double x, double limit) { return std::trunc(x) == x && std::fabs(x) <= limit; }

// Whether the exponent is short enough for its double to stand for it.
bool IsShortExponent(const HnNumber& y) {
    constexpr int64_t kLimbsOfDouble = 3;
    if (y.IsSpecial()) return false;
    if (y.IsInteger()) return true;
    // A tiny exponent whose double is 0 must not pass, or HnPowerReal would answer 1 for it.
    return y.Count() <= kLimbsOfDouble && y.Top() <= 0 && HnToDouble(y) != 0;
}

}  // namespace

HnValue HnRootValue(const HnNumber& x, int32_t degree, int64_t resolution) {
    if (degree == 0 || degree == 1) return {HnRoot(x, degree, resolution), resolution};
    const int64_t limbs = WorkingLimbs(x, resolution);
    return {degree == -1 ? HnReciprocal(x, limbs) : HnRoot(x, degree, limbs), limbs};
}

HnValue HnSqrtValue(const HnValue& x, int64_t resolution) {
    const int64_t limbs = WorkingLimbs(x.number, resolution);
    HnNumber root = x.secondSquareRoot ? HnSqrtAlt(x.number, limbs) : HnSqrt(x.number, limbs);
    const bool exact = resolution == kExact && root.exponent >= 0;
    return {std::move(root), exact ? kExact : limbs};
}

std::optional<HnValue> HnPowerReal(const HnNumber& x, double y, int64_t resolution) {
    if (y == 0) return HnValue{HnNumber::One(), resolution};
    // Without the check for finiteness, 1 / infinity would pass as a whole degree of 0. An
    // exponent of 0.25 gives degree 4, and -1 gives the reciprocal.
    if (std::isfinite(y) && IsWholeUpTo(1 / y, INT32_MAX)) {
        return HnRootValue(x, static_cast<int32_t>(1 / y), resolution);
    }
    if (!IsWholeUpTo(y, UINT32_MAX)) return std::nullopt;
    const auto n = static_cast<uint32_t>(std::fabs(y));
    if (y > 0) return HnValue{WholePower(x, n, resolution), resolution};
    // The power is an intermediate result here, so it gets two limbs more than the reciprocal
    // taken from it.
    const int64_t working = resolution == kExact ? kExact : resolution + 2;
    return HnRootValue(WholePower(x, n, working), -1, resolution);
}

HnValue HnPower(const HnNumber& x, const HnNumber& y, int64_t resolution) {
    if (IsShortExponent(y)) {
        const double exponent = HnToDouble(y);
        const bool needsResolution = exponent < 0 && resolution == kExact;
        auto power = HnPowerReal(x, exponent, needsResolution ? kDefaultResolution : resolution);
        if (power) return *std::move(power);
    }
    // A resolution of 2 is still computed with five limbs and cut to 2 afterwards.
    const HnNumber power = HnPowerGeneral(x, y, std::max(resolution, kDefaultResolution));
    return {HnTruncateLimbs(power, resolution), resolution};
}
