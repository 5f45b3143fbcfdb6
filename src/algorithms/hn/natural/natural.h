// A whole number from zero up, of any size: the mantissa of an Hn number.
//
// It owns its limbs and never has a zero limb at the top, so zero has none. Multiplication and
// division choose their methods in product.cpp and division.cpp.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "base/arithmetic/limbs.h"

constexpr double kDigitsPerLimb = 9.632959861247398;  // 32 log10(2)

class Natural {
public:
    Natural() = default;
    explicit Natural(uint64_t value);
    explicit Natural(std::vector<Limb> limbs);
    explicit Natural(LimbView limbs) : Natural(std::vector<Limb>(limbs.begin(), limbs.end())) {}

    LimbView Limbs() const { return limbs_; }
    int64_t Size() const { return std::ssize(limbs_); }
    bool IsZero() const { return limbs_.empty(); }
    bool IsOdd() const { return Bit(0); }

    // Limbs and bits outside the number read as zero.
    Limb operator[](int64_t index) const {
        return index >= 0 && index < Size() ? limbs_[index] : 0;
    }
    Limb TopLimb() const { return (*this)[Size() - 1]; }
    bool Bit(int64_t index) const { return ((*this)[index / kLimbBits] >> index % kLimbBits) & 1; }

    int64_t BitLength() const;
    int64_t LowZeroLimbs() const;
    int64_t LowZeroBits() const;

    // The highest set bit and the 63 below it.
    uint64_t Top64Bits() const;

    // log10 of this * 2^(32 * exponent).
    double Log10(int64_t exponent = 0) const;

    Natural LowLimbs(int64_t count) const;

    // Up for a positive count; down, dropping limbs, for a negative one.
    Natural ShiftedByLimbs(int64_t count) const;

    Natural& operator+=(const Natural& other);
    Natural& operator-=(const Natural& smaller);

    friend bool operator==(const Natural&, const Natural&) = default;
    friend std::strong_ordering operator<=>(const Natural& a, const Natural& b) {
        return LimbsCompare(a.limbs_, b.limbs_) <=> 0;
    }

private:
    void Trim();

    std::vector<Limb> limbs_;
};

inline Natural operator+(Natural a, const Natural& b) { return std::move(a += b); }
inline Natural operator-(Natural a, const Natural& smaller) { return std::move(a -= smaller); }
Natural operator*(const Natural& a, const Natural& b);

// The divisor is not zero.
Natural operator/(const Natural& a, const Natural& b);
Natural operator%(const Natural& a, const Natural& b);

// The number of bits is not negative.
Natural operator<<(const Natural& x, int64_t bits);
Natural operator>>(const Natural& x, int64_t bits);

enum class BitOperator { And, Or, Xor };
Natural CombineBits(BitOperator op, const Natural& a, const Natural& b);

// A signed number of bits as whole limbs, rounded down, and 0 to 31 bits.
struct LimbsAndBits {
    int64_t limbs;
    int bits;
};
constexpr LimbsAndBits SplitBitCount(int64_t count) {
    const int bits = static_cast<int>(count & (kLimbBits - 1));
    return {(count - bits) / kLimbBits, bits};
}
