/*
 * Adds, subtracts, combines, shifts and multiplies numbers held as 32-bit limbs, least significant
 * first. Fixed cases pin down carries, operands of unequal length and shifted-out bits. The last
 * test compares the routines with AddAt, a plain carry loop, on random numbers of many lengths.
 */
#include "base/arithmetic/limbs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Number = std::vector<Limb>;
constexpr Limb kOnes = 0xFFFFFFFF;

TEST(Limbs, CarriesRunToTheEndOfTheDestination) {
    Number x = {kOnes, kOnes, kOnes, 7};
    EXPECT_FALSE(LimbsAddInPlace(x, Number{1}));
    EXPECT_EQ(x, (Number{0, 0, 0, 8}));
    // The subtraction starts with a borrow, so 0 - 0 - 1 fills three limbs with ones and reports a
    // borrow. The span ends before the 8, which stays.
    EXPECT_TRUE(LimbsSubInPlace(LimbSpan(x).first(3), Number{0}, true));
    EXPECT_EQ(x, (Number{kOnes, kOnes, kOnes, 8}));
    EXPECT_TRUE(LimbsAddInPlace(LimbSpan(x).first(3), Number{1}));
    EXPECT_EQ(x, (Number{0, 0, 0, 8}));
}

TEST(Limbs, TheShorterOperandContinuesWithZeros) {
    const Number shorter = {6};
    const Number longer = {kOnes - 2, kOnes, 1};
    Number x = {9, 9, 9, 9};
    // 6 + 0xFFFFFFFD is 3 with a carry, which runs through the full limb and makes the 1 a 2. The
    // fourth limb lies beyond both operands and keeps its 9.
    EXPECT_FALSE(LimbsAdd(x, shorter, longer));
    EXPECT_EQ(x, (Number{3, 0, 2, 9}));
    LimbsAnd(x, shorter, longer);
    EXPECT_EQ(x, (Number{4, 0, 0, 9}));
    LimbsOr(x, longer, shorter);
    EXPECT_EQ(x, (Number{kOnes, kOnes, 1, 9}));
    LimbsXor(x, shorter, longer);
    EXPECT_EQ(x, (Number{kOnes - 4, kOnes, 1, 9}));
    EXPECT_EQ(LimbsCompare(shorter, longer), -1);
    EXPECT_EQ(LimbsCompare(Number{6, 0}, shorter), 0);
    EXPECT_EQ(LimbsCompare(Number{0, 2}, Number{5, 1}), 1);
}

TEST(Limbs, ShiftsReturnWhatFallsOut) {
    Number x = {0x9ABCDEF0, 0x12345678};
    EXPECT_EQ(LimbsShl(x, 8), 0x12U);
    EXPECT_EQ(x, (Number{0xBCDEF000, 0x3456789A}));
    EXPECT_EQ(LimbsShr(x, 16), 0xF000U);
    // A count of 32 leaves the number as it is, like 0, instead of moving it by one limb.
    EXPECT_EQ(LimbsShl(x, 32), 0U);
    EXPECT_EQ(LimbsShr(x, 0), 0U);
    EXPECT_EQ(x, (Number{0x789ABCDE, 0x3456}));
}

// A product of two limbs plus a limb is at most 2^64 - 2^32, so value cannot overflow there. What
// remains above 32 bits is the carry for the next limb.
void AddAt(Number& sum, size_t position, uint64_t value) {
    for (; value != 0; value >>= kLimbBits) {
        value += sum.at(position);
        sum[position++] = static_cast<Limb>(value);
    }
}

// Odd and even lengths take different paths through the word-wide loops.
TEST(Limbs, AgreeWithLimbByLimbArithmeticAtEveryLength) {
    std::mt19937 random;
    const auto draw = [&](size_t size) {
        Number number(size);
        // Mostly full limbs make long carry chains likely.
        for (Limb& limb : number) limb = random() % 3 != 0 ? kOnes : random();
        return number;
    };
    for (size_t round = 0; round < 12 * 12 * 4; ++round) {
        const Number a = draw(round % 12);
        const Number b = draw(round / 12 % 12);
        Number actual = draw(a.size() + b.size());
        // The random start plus the product can exceed the joint length; this limb takes the
        // carry.
        actual.push_back(0);
        Number expected = actual;

        LimbsMulAdd(actual, a, b);
        for (size_t i = 0; i < a.size(); ++i) {
            for (size_t j = 0; j < b.size(); ++j) AddAt(expected, i + j, uint64_t{a[i]} * b[j]);
        }
        ASSERT_EQ(actual, expected);

        // The destination is also an operand here. Adding a and b and taking a away again leaves a
        // net gain of b.
        LimbsAdd(actual, actual, a);
        LimbsAddInPlace(actual, b);
        LimbsSubInPlace(actual, a);
        for (size_t j = 0; j < b.size(); ++j) AddAt(expected, j, b[j]);
        ASSERT_EQ(actual, expected);
    }
}

}  // namespace
