/*
 * Builds and compares limb-based numbers and converts them to and from floating point. Make brings
 * a 64-bit exponent into 32 bits, or turns the value into zero or infinity. Comparison works down
 * from the highest limb, so two numbers of different shape can still be equal. Doubles pass
 * through the 80-bit format in both directions.
 */
#include "algorithms/hn/number.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "algorithms/hn/rounding.h"

namespace {

constexpr int kR80MantissaBits = 64;

// Beyond the range of every hardware format, and still far inside that of an int.
constexpr int64_t kOutOfRangeBits = 1 << 20;

}  // namespace

HnNumber HnNumber::Make(Natural mantissa, int64_t exponent, bool negative) {
    // The test starts at the lower reserved exponent, so that a finite result cannot turn into a
    // NaN by its exponent alone.
    if (exponent >= kNaNExponent) return mantissa.IsZero() ? HnNumber{} : Infinity(negative);
    if (exponent < INT32_MIN) return {};
    return {std::move(mantissa), static_cast<int32_t>(exponent), negative};
}

bool HnNumber::IsInteger() const {
    if (IsSpecial()) return false;
    // Limbs {0, 7} with exponent -1 are the integer 7: one low zero limb makes up for the one limb
    // below the point.
    return mantissa.IsZero() || mantissa.LowZeroLimbs() + exponent >= 0;
}

Natural HnNumber::InUnitsOf(int64_t unit) const { return mantissa.ShiftedByLimbs(exponent - unit); }

HnNumber HnNegate(HnNumber x) {
    x.negative = !x.negative;
    return x;
}

HnNumber HnAbs(HnNumber x) {
    x.negative = false;
    return x;
}

std::strong_ordering HnCompareMag(const HnNumber& a, const HnNumber& b) {
    if (a.IsSpecial() || b.IsSpecial()) return a.IsSpecial() <=> b.IsSpecial();
    if (a.IsZero() || b.IsZero()) return a.Count() <=> b.Count();
    if (a.Top() != b.Top()) return a.Top() <=> b.Top();
    for (int64_t position = a.Top() - 1; position >= std::min(a.exponent, b.exponent); --position) {
        // The number with the higher exponent is indexed below its lowest limb here, and those
        // positions have to read as zero.
        const auto order = a.mantissa[position - a.exponent] <=> b.mantissa[position - b.exponent];
        if (order != 0) return order;
    }
    return std::strong_ordering::equal;
}

std::partial_ordering HnCompare(const HnNumber& a, const HnNumber& b) {
    if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
    // This comes before the signs are compared, or -0 would be less than 0.
    if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
    if (a.negative != b.negative) return b.negative <=> a.negative;
    return a.negative ? HnCompareMag(b, a) : HnCompareMag(a, b);
}

int64_t HnBitExponent(const HnNumber& x) {
    // Widened first, because 32 times the exponent can exceed 32 bits. For 1.5, a 33-bit mantissa
    // with exponent -1, this is -32 + 33 - 1 = 0.
    return int64_t{kLimbBits} * x.exponent + x.mantissa.BitLength() - 1;
}

double HnLog10(const HnNumber& x) {
    if (x.IsSpecial()) return std::fabs(HnToDouble(x));
    return x.mantissa.Log10(x.exponent);
}

HnNumber R80ToHn(R80 value) {
    if (std::isnan(value)) return HnNumber::NaN();
    if (std::isinf(value)) return HnNumber::Infinity(value < 0);
    if (value == 0) return {};
    int top = 0;
    // The fraction lies in [0.5, 1), so scaling by 2^64 gives an integer that fills 64 bits
    // without loss.
    const R80 fraction = std::frexp(std::fabs(value), &top);
    const Natural mantissa(static_cast<uint64_t>(std::ldexp(fraction, kR80MantissaBits)));
    const auto [limbs, bits] = SplitBitCount(top - kR80MantissaBits);
    return HnCompact(HnNumber::Make(mantissa << bits, limbs, value < 0));
}

R80 HnToR80(const HnNumber& x) {
    using Limits = std::numeric_limits<R80>;
    if (x.IsNaN()) return -Limits::quiet_NaN();
    if (x.IsZero()) return 0;
    R80 magnitude = Limits::infinity();
    if (!x.IsInfinite()) {
        // The clamp keeps the cast to int in range, while ldexp still overflows to infinity or
        // underflows to zero.
        const int64_t top = std::clamp(HnBitExponent(x) + 1, -kOutOfRangeBits, kOutOfRangeBits);
        magnitude = std::ldexp(static_cast<R80>(x.mantissa.Top64Bits()),
                               static_cast<int>(top) - kR80MantissaBits);
    }
    return x.negative ? -magnitude : magnitude;
}

double HnToDouble(const HnNumber& x) { return static_cast<double>(HnToR80(x)); }
