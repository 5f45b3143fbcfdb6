// Every way from a double to an integer, and shifts by any count.
//
// A C++ cast is undefined for a value that does not fit, and macros hand us any value at all. So no
// double from outside is ever cast: it goes through one of these, which say what happens then.
// Unless stated otherwise, a NaN or a value out of range gives the lowest value of the type.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>

constexpr double kTwoPow31 = 0x1p31;
constexpr double kTwoPow32 = 0x1p32;
constexpr double kTwoPow52 = 0x1p52;  // From here on every double is an integer.
constexpr double kTwoPow63 = 0x1p63;
constexpr double kTwoPow64 = 0x1p64;

// Toward zero.

constexpr int32_t TruncToInt(double x) {
    return x >= -kTwoPow31 && x < kTwoPow31 ? static_cast<int32_t>(x) : INT32_MIN;
}

constexpr int64_t TruncToInt64(double x) {
    return x >= -kTwoPow63 && x < kTwoPow63 ? static_cast<int64_t>(x) : INT64_MIN;
}

// Takes the signed range as well as the unsigned one: -1 gives all ones.
constexpr uint64_t TruncToUInt64(double x) {
    return x >= kTwoPow63 && x < kTwoPow64 ? static_cast<uint64_t>(x) : TruncToInt64(x);
}

// To the nearest integer, halves away from zero: the language's usual rounding.

// What truncates to the rounded value.
constexpr double AddHalfAway(double x) {
    if (x >= 0) return x < kTwoPow52 ? x + 0.5 : x;
    return x > -kTwoPow52 ? x - 0.5 : x;
}

constexpr int32_t RoundToInt(double x) { return TruncToInt(AddHalfAway(x)); }
constexpr int64_t RoundToInt64(double x) { return TruncToInt64(AddHalfAway(x)); }

// A value out of range gives the nearer limit of the type.
template <std::integral T>
constexpr T RoundSaturated(double x) {
    using Limits = std::numeric_limits<T>;
    const double shifted = AddHalfAway(x);
    if (shifted >= static_cast<double>(Limits::max())) return Limits::max();
    return shifted > static_cast<double>(Limits::min()) ? static_cast<T>(shifted) : Limits::min();
}

// The low bits of the rounded value, however large it is.
int64_t RoundWrap64(double x);
inline int32_t RoundWrap32(double x) { return static_cast<int32_t>(RoundWrap64(x)); }

// Rounding that saturates and tells so.

enum class Fit { TooSmall = -1, Signed = 0, TooLarge = 1, Unsigned = 2 };

// Whether a value that fits only the unsigned type is returned as that bit pattern.
enum class UnsignedRange { Refuse, Accept };

template <typename T>
struct Rounded {
    T value;
    Fit fit;

    constexpr bool Fits() const { return fit == Fit::Signed || fit == Fit::Unsigned; }
};

Rounded<int32_t> RoundToInt32Checked(double x, UnsignedRange range = UnsignedRange::Refuse);
Rounded<int64_t> RoundToInt64Checked(double x, UnsignedRange range);

// The nearest multiple of the step. A step that is not positive counts as 1.
double RoundToMultiple(double x, double step);

// To the nearest integer, halves to the even one, whatever mode the processor is in. Never -0.
double RoundHalfEven(double x);

// The same bits, so that a NaN or a handle equals itself; the two zeros are equal too.
constexpr bool DoubleEquals(double a, double b) {
    return a == b || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Shifts. A count beyond the width of the type (or a negative one) shifts everything out.

template <std::integral T>
constexpr T ShiftLeft(T value, uint64_t count) {
    return count < 8 * sizeof(T) ? static_cast<T>(static_cast<uint64_t>(value) << count) : T{0};
}

// A signed type keeps its sign.
template <std::integral T>
constexpr T ShiftRight(T value, uint64_t count) {
    if (count < 8 * sizeof(T)) return static_cast<T>(value >> count);
    return static_cast<T>(value >> (8 * sizeof(T) - 1) >> 1);
}

constexpr bool TestBit(uint32_t word, uint64_t bit) { return (ShiftRight(word, bit) & 1) != 0; }
