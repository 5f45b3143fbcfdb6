// An Hn number: a binary floating-point number with a mantissa of any length.
//
//   value = (-1)^negative * mantissa * 2^(32 * exponent)
//
// The exponent counts whole limbs and nothing is normalised: low zero limbs stay until HnCompact
// removes them. Macros can see that (7 prints as "7", 3.5 + 3.5 as "7.0"), so every operation
// says what shape its result has. Two exponents stand for infinity and NaN.
#pragma once

#include <compare>
#include <cstdint>

#include "algorithms/hn/natural/natural.h"
#include "base/arithmetic/r80.h"

struct HnNumber {
    static constexpr int32_t kInfinityExponent = 0x7FFFFFFF;
    static constexpr int32_t kNaNExponent = 0x7FFFFFFE;

    Natural mantissa;
    int32_t exponent = 0;
    bool negative = false;

    static HnNumber One() { return {Natural(1)}; }
    static HnNumber Infinity(bool negative = false) { return {{}, kInfinityExponent, negative}; }
    static HnNumber NaN() { return {{}, kNaNExponent, true}; }

    // An exponent that is out of range gives infinity or zero.
    static HnNumber Make(Natural mantissa, int64_t exponent, bool negative = false);

    bool IsInfinite() const { return exponent == kInfinityExponent; }
    bool IsNaN() const { return exponent == kNaNExponent; }
    bool IsSpecial() const { return exponent >= kNaNExponent; }
    bool IsZero() const { return mantissa.IsZero() && !IsSpecial(); }
    bool IsInteger() const;

    int64_t Count() const { return mantissa.Size(); }

    // The position just above the highest limb: |x| < 2^(32 * Top()).
    int64_t Top() const { return exponent + Count(); }

    // The whole limbs of |x| / 2^(32 * unit). InUnitsOf(0) is the integer part.
    Natural InUnitsOf(int64_t unit) const;
};

HnNumber HnNegate(HnNumber x);
HnNumber HnAbs(HnNumber x);

// NaN is unordered, infinity lies beyond every other value, and -0 equals 0.
std::partial_ordering HnCompare(const HnNumber& a, const HnNumber& b);
std::strong_ordering HnCompareMag(const HnNumber& a, const HnNumber& b);

// floor(log2 |x|) of a finite x that is not zero.
int64_t HnBitExponent(const HnNumber& x);

// log10 |x| in double precision, also where x itself is beyond the range of a double.
double HnLog10(const HnNumber& x);

// Exact, and without zero limbs below a fraction or (from 2^96 on) below an integer.
HnNumber R80ToHn(R80 value);
inline HnNumber DoubleToHn(double value) { return R80ToHn(value); }

// The top 64 bits; the rest is cut off.
R80 HnToR80(const HnNumber& x);
double HnToDouble(const HnNumber& x);
