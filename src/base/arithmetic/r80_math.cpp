#include "base/arithmetic/r80_math.h"

#include <bit>
#include <cmath>
#include <functional>

#include "base/numbers/convert.h"

namespace {

// Takes its arguments by value and is never inlined, so that the compiler cannot move any of the
// computation out of the caller's precision scope.
template <typename Function, typename... Arguments>
[[gnu::noipa]] R80 Evaluate(Function function, Arguments... arguments) {
    return function(arguments...);
}

template <typename Function, typename... Arguments>
R80 Precisely(Function function, Arguments... arguments) {
    const R80Precision precision;
    return Evaluate(function, arguments...);
}

uint64_t BitPattern(R80 x) { return x >= kTwoPow64 ? UINT64_MAX : R80ToUInt64(x); }

R80 FromBitPattern(uint64_t bits, R80 left) {
    const R80 asSigned = static_cast<int64_t>(bits);
    return asSigned < 0 && left >= kTwoPow63 ? R80Add(asSigned, kTwoPow64) : asSigned;
}

constexpr int kTolerantPlaces = 46;
constexpr double kAbsoluteTolerance = 0x1p-46;
constexpr int kVanishingBiasedExponent = 256;

int BiasedExponent(R80 x) { return PackR80(x).BiasedExponent(); }

bool IsNegligible(R80 difference, R80 reference) {
    return BiasedExponent(reference) - BiasedExponent(difference) > kTolerantPlaces;
}

// A negative power is formed from the positive one, which is often exact; the library would start
// from the rounded reciprocal of the base.
R80 Power(R80 base, R80 exponent) {
    if (exponent < 0) {
        const R80 reciprocal = std::pow(base, -exponent);
        if (std::isnormal(reciprocal)) return 1 / reciprocal;
    }
    return std::pow(base, exponent);
}

// The processor reduces angles with only 66 bits of pi, which for a large angle is worse than what
// doubles achieve. These pieces of pi/2 are so short that their multiples are exact.
constexpr R80 kHalfPiPieces[] = {0xC90FDAA2p-31L, 0x2168C234p-63L, 0xC4C6628Bp-95L,
                                 0x80DC1CD1p-127L, 0x29024E08p-159L};
constexpr double kMaxReducibleAngle = kTwoPow32;

struct Direction {
    R80 cos;
    R80 sin;
};

Direction ReducedDirection(R80 angle) {
    const R80 quarterTurns = RoundR80(angle / (kHalfPiPieces[0] + kHalfPiPieces[1]));
    for (const R80 piece : kHalfPiPieces) angle -= quarterTurns * piece;
    const R80 cos = std::cos(angle);
    const R80 sin = std::sin(angle);
    switch (R80ToInt64(quarterTurns) & 3) {
        case 0: return {cos, sin};
        case 1: return {-sin, cos};
        case 2: return {-cos, -sin};
        default: return {sin, -cos};
    }
}

// A huge angle is the sum of two doubles, and the double functions reduce those exactly.
Direction HugeDirection(R80 angle) {
    const double high = static_cast<double>(angle);
    const double low = static_cast<double>(angle - high);
    const Direction a = {std::cos(high), std::sin(high)};
    const Direction b = {std::cos(low), std::sin(low)};
    return {a.cos * b.cos - a.sin * b.sin, a.sin * b.cos + a.cos * b.sin};
}

Direction DirectionOf(R80 angle) {
    return std::fabs(angle) < kMaxReducibleAngle ? ReducedDirection(angle) : HugeDirection(angle);
}

R80 Tangent(R80 angle) {
    const Direction direction = DirectionOf(angle);
    return direction.sin / direction.cos;
}

// sqrt(1 - x^2), without cancellation near 1.
R80 OtherLeg(R80 x) { return std::sqrt((1 + x) * (1 - x)); }

}  // namespace

R80 R80Add(R80 a, R80 b) { return Precisely(std::plus(), a, b); }
R80 R80Sub(R80 a, R80 b) { return Precisely(std::minus(), a, b); }
R80 R80Mul(R80 a, R80 b) { return Precisely(std::multiplies(), a, b); }
R80 R80Div(R80 a, R80 b) { return Precisely(std::divides(), a, b); }
R80 R80Pow(R80 base, R80 exponent) { return Precisely(Power, base, exponent); }

R80 R80And(R80 left, R80 right) {
    return FromBitPattern(BitPattern(left) & BitPattern(right), left);
}

R80 R80Or(R80 left, R80 right) {
    return FromBitPattern(BitPattern(left) | BitPattern(right), left);
}

R80 R80Xor(R80 left, R80 right) {
    return FromBitPattern(BitPattern(left) ^ BitPattern(right), left);
}

bool R80ApproxEqual(R80 left, R80 right, R80 reference) {
    if (left == right) return true;
    const R80 difference = R80Sub(left, right);
    return IsNegligible(difference, reference) ||
           BiasedExponent(difference) < kVanishingBiasedExponent;
}

bool R80NearlyEqual(double a, double b) {
    if (a == b) return true;
    const R80 difference = R80Sub(a, b);
    return IsNegligible(difference, std::bit_cast<uint64_t>(b) != 0 ? b : a) ||
           std::fabs(difference) < kAbsoluteTolerance;
}

R80 R80Sqrt(R80 x) { return Precisely(sqrtl, x); }
R80 R80Exp(R80 x) { return Precisely(expl, x); }
R80 R80Ln(R80 x) { return Precisely(logl, x); }
R80 R80Log10(R80 x) { return Precisely(log10l, x); }
R80 R80LogBase(R80 x, R80 base) { return R80Div(Precisely(log2l, x), Precisely(log2l, base)); }

R80 R80Sin(R80 x) {
    return Precisely([](R80 angle) { return DirectionOf(angle).sin; }, x);
}

R80 R80Cos(R80 x) {
    return Precisely([](R80 angle) { return DirectionOf(angle).cos; }, x);
}

R80 R80Tan(R80 x) { return Precisely(Tangent, x); }
R80 R80Asin(R80 x) { return R80Atan2(x, Precisely(OtherLeg, x)); }
R80 R80Acos(R80 x) { return R80Atan2(Precisely(OtherLeg, x), x); }
R80 R80Atan(R80 x) { return Precisely(atanl, x); }
R80 R80Atan2(R80 y, R80 x) { return Precisely(atan2l, y, x); }

R80 R80Sinh(R80 x) { return Precisely(sinhl, x); }
R80 R80Cosh(R80 x) { return Precisely(coshl, x); }
R80 R80Tanh(R80 x) { return Precisely(tanhl, x); }
R80 R80Coth(R80 x) { return R80Div(1, R80Tanh(x)); }
