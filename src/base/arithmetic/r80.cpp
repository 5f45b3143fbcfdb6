/*
 * Controls the x87 unit's mode, and rounds, converts and scales extended values under it.
 * Functions whose result depends on the mode open an R80Precision scope first, which restores the
 * caller's control word on exit. Scaling by a power of ten uses a table of exact powers where it
 * can, and otherwise a 128-bit software float built on the limb routines, rounded to 64 bits only
 * at the end.
 */
#include "base/arithmetic/r80.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/arithmetic/limbs.h"
#include "base/bytes.h"
#include "base/numbers/convert.h"

namespace {

constexpr uint16_t kFullPrecisionControlWord = 0x037F;

uint16_t ControlWord() {
    uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

// Exceptions that were recorded while masked would strike as soon as the new word unmasks them.
void LoadControlWord(uint16_t word) { asm volatile("fnclex; fldcw %0" : : "m"(word) : "memory"); }

R80 RoundInCurrentMode(R80 x) {
    asm volatile("frndint" : "+t"(x));
    return x;
}

// 10^27 is 5^27 * 2^27, and 5^27 still fits into 64 bits; 5^28 does not.
constexpr int kMaxExactPowerOfTen = 27;

// Beyond this, every product is zero or infinite.
constexpr int kMaxUsefulPowerOfTen = 10000;

constexpr auto kExactPowersOfTen = [] {
    std::array<R80, kMaxExactPowerOfTen + 1> powers{1};
    for (size_t n = 1; n < powers.size(); ++n) powers[n] = powers[n - 1] * 10;
    return powers;
}();

// fraction * 2^exponent, the fraction in [1/2, 1) and so long that the errors of a few dozen
// products stay far below the 64 bits that we keep.
struct WideFloat {
    static constexpr size_t kLimbs = 4;

    std::array<Limb, kLimbs> fraction;
    int exponent;
};

constexpr WideFloat kWideOne = {{0, 0, 0, 0x80000000}, 1};
constexpr WideFloat kWideTen = {{0, 0, 0, 0xA0000000}, 4};
// 0.8 * 2^-3. The binary digits of 0.8 never end, so the lowest limb is rounded up.
constexpr WideFloat kWideTenth = {{0xCCCCCCCD, 0xCCCCCCCC, 0xCCCCCCCC, 0xCCCCCCCC}, -3};

bool TopBit(Limb limb) { return (limb >> (kLimbBits - 1)) != 0; }

WideFloat operator*(const WideFloat& a, const WideFloat& b) {
    std::array<Limb, 2 * WideFloat::kLimbs> product{};
    LimbsMulAdd(product, a.fraction, b.fraction);
    WideFloat result = {{}, a.exponent + b.exponent};
    // Two fractions of at least 1/2 give at least 1/4, so one shift restores the top bit. 10 * 10
    // is 0.390625 * 2^8, which becomes 0.78125 * 2^7.
    if (!TopBit(product.back())) {
        LimbsShl(product, 1);
        --result.exponent;
    }
    std::copy(product.begin() + WideFloat::kLimbs, product.end(), result.fraction.begin());
    return result;
}

WideFloat WidePowerOfTen(int n) {
    WideFloat power = kWideOne;
    WideFloat square = n < 0 ? kWideTenth : kWideTen;
    // Squares once per binary digit of n: 10^-5 is formed as 0.1 * 0.1^4.
    for (int rest = std::abs(n); rest != 0; rest /= 2) {
        if (rest % 2 != 0) power = power * square;
        square = square * square;
    }
    return power;
}

R80 RoundedFraction(const WideFloat& wide) {
    const R80 upperHalf = LoadUnaligned<uint64_t>(&wide.fraction[2]);
    // Added as R80, not as an integer: a fraction of all ones rounds up to 2^64, giving exactly 1
    // instead of wrapping to 0.
    return (upperHalf + TopBit(wide.fraction[1])) / kTwoPow64;
}

}  // namespace

void R80SetPrecision() {
    if (ControlWord() != kFullPrecisionControlWord) LoadControlWord(kFullPrecisionControlWord);
}

R80Precision::R80Precision() : saved_(ControlWord()) {
    // In a nested scope the word is already right, and neither end touches it.
    if (saved_ != kFullPrecisionControlWord) LoadControlWord(kFullPrecisionControlWord);
}

R80Precision::~R80Precision() {
    if (saved_ != kFullPrecisionControlWord) LoadControlWord(saved_);
}

R80 RoundR80(R80 x) {
    const R80Precision precision;
    const R80 rounded = RoundInCurrentMode(x);
    // -0 equals 0, so it is replaced by +0. A NaN passes through.
    return rounded == 0 ? 0 : rounded;
}

R80 RoundR80HalfAway(R80 x) {
    const R80Precision precision;
    const R80 magnitude = std::fabs(x);
    const R80 whole = std::floor(magnitude);
    // Adding 0.5 before the floor could itself round. -2.5 has the magnitude 2.5, goes to 3 and
    // returns as -3; -0.3 gives -0.
    const R80 rounded = magnitude - whole >= 0.5L ? whole + 1 : whole;
    return x < 0 ? -rounded : rounded;
}

R80 R80Floor(R80 x) { return std::floor(x); }
R80 R80Ceil(R80 x) { return std::ceil(x); }

int32_t R80ToInt32(R80 x) {
    const int64_t wide = R80ToInt64(x);
    // A failed 64-bit conversion yields INT64_MIN, which lands here as out of range too.
    return wide >= INT32_MIN && wide <= INT32_MAX ? static_cast<int32_t>(wide) : INT32_MIN;
}

int64_t R80ToInt64(R80 x) {
    const R80Precision precision;
    int64_t result;
    // Rounds as the control word says, and stores INT64_MIN for what does not fit. The instruction
    // pops its operand, hence the clobber.
    asm volatile("fistpll %0" : "=m"(result) : "t"(x) : "st");
    return result;
}

uint64_t R80ToUInt64(R80 x) {
    // In this range the significand's lowest bit is worth 1, so it is the integer itself. Negative
    // values wrap: -1 gives all ones.
    return x >= kTwoPow63 && x < kTwoPow64 ? PackR80(x).significand : R80ToInt64(x);
}

int64_t R80ToInt64Wrap(R80 x) {
    const PackedR80 packed = PackR80(x);
    if (packed.BiasedExponent() == kR80ExponentMask) return INT64_MIN;
    const int shift =
        packed.BiasedExponent() - kR80ExponentBias - (std::numeric_limits<R80>::digits - 1);
    // For 5.5 the shift is 2 - 63 = -61, and 0xB000000000000000 >> 61 is 5. The sign is applied
    // afterwards, so -5.5 truncates to -5.
    const uint64_t magnitude =
        shift >= 0 ? ShiftLeft(packed.significand, shift) : ShiftRight(packed.significand, -shift);
    return static_cast<int64_t>(packed.IsNegative() ? -magnitude : magnitude);
}

R80 R80MulPow10(R80 x, int n) {
    const R80Precision precision;
    if (n >= 0 && n <= kMaxExactPowerOfTen) return x * kExactPowersOfTen[n];
    // Dividing by an exact power rounds once; multiplying by an inexact 10^n would round twice.
    if (n < 0 && n >= -kMaxExactPowerOfTen) return x / kExactPowersOfTen[-n];

    // The exponent is applied last: the power may be out of range where the product is not.
    const WideFloat power =
        WidePowerOfTen(std::clamp(n, -kMaxUsefulPowerOfTen, kMaxUsefulPowerOfTen));
    return std::ldexp(x * RoundedFraction(power), power.exponent);
}
