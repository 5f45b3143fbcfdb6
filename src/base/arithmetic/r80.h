// Extended values: the processor's 80-bit format, with 64 significant bits.
//
// The language's numbers are doubles, but a number may carry an extended copy that keeps a long
// literal or a 64-bit integer exact. R80 is the type to compute with, by the ordinary operators and
// inside an R80Precision scope. PackedR80 is the type to store: the ten bytes that macros see.
// The functions here and in r80_math.h see to the precision themselves.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

using R80 = long double;
static_assert(std::numeric_limits<R80>::digits == 64);

constexpr int kR80ExponentBias = 16383;
constexpr uint16_t kR80ExponentMask = 0x7FFF;  // Also the exponent of infinities and NaNs.
constexpr uint16_t kR80SignBit = 0x8000;

#pragma pack(push, 1)
struct PackedR80 {
    uint64_t significand = 0;  // The leading 1 is explicit.
    uint16_t signAndExponent = 0;

    constexpr int BiasedExponent() const { return signAndExponent & kR80ExponentMask; }
    constexpr bool IsNegative() const { return (signAndExponent & kR80SignBit) != 0; }

    // Where the extended copy of a number is optional, a zero stands for "none".
    constexpr bool HasValue() const { return (significand >> 32) != 0; }
};
#pragma pack(pop)
static_assert(sizeof(PackedR80) == 10);

// Ten bytes at any alignment.
inline R80 LoadR80(const void* address) {
    R80 value;
    asm("fldt %1" : "=t"(value) : "m"(*static_cast<const PackedR80*>(address)));
    return value;
}

inline void StoreR80(void* address, R80 value) { std::memcpy(address, &value, sizeof(PackedR80)); }

inline R80 UnpackR80(const PackedR80& packed) { return LoadR80(&packed); }

inline PackedR80 PackR80(R80 value) {
    PackedR80 packed;
    StoreR80(&packed, value);
    return packed;
}

// Makes the unit keep 64 bits, round to nearest and raise no exceptions. New threads start with 53
// bits, and a foreign library may leave any mode behind.
void R80SetPrecision();

// R80SetPrecision until the end of the scope.
class R80Precision {
public:
    R80Precision();
    R80Precision(const R80Precision&) = delete;
    R80Precision& operator=(const R80Precision&) = delete;
    ~R80Precision();

private:
    uint16_t saved_;
};

// To the nearest integer, halves to the even one. Never -0.
R80 RoundR80(R80 x);
// To the nearest integer, halves away from zero, as the number texts round a double.
R80 RoundR80HalfAway(R80 x);
R80 R80Floor(R80 x);
R80 R80Ceil(R80 x);

// Rounded like RoundR80. A NaN or a value out of range gives the lowest value of the type.
int32_t R80ToInt32(R80 x);
int64_t R80ToInt64(R80 x);

// Like R80ToInt64, but takes the unsigned range as well.
uint64_t R80ToUInt64(R80 x);

// The low 64 bits of the truncated value, however large it is.
int64_t R80ToInt64Wrap(R80 x);

// x * 10^n. Up to 10^27, the last power that is exact, the result is correctly rounded; beyond it
// the power is.
R80 R80MulPow10(R80 x, int n);
