/*
 * Pins down how doubles become integers: which way halves go and what happens to values that do
 * not fit. The plain conversions answer with the smallest integer, the checked ones add a Fit, and
 * others wrap or saturate. Multiples, half-even rounding and shifts by excessive counts follow.
 */
#include "base/numbers/convert.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

namespace {

TEST(Convert, RoundsHalvesAwayFromZero) {
    // 2^52 + 1 catches rounding by adding 0.5: the sum 2^52 + 1.5 is no double and would go to the
    // even 2^52 + 2.
    const struct {
        double x;
        int32_t narrow;
        int64_t wide;
    } cases[] = {
        {2.5, 3, 3},
        {-2.5, -3, -3},
        {2.4999999999999996, 2, 2},
        {1e10, INT32_MIN, 10000000000},
        {0x1p52 + 1, INT32_MIN, (1LL << 52) + 1},
        {-0x1p52 - 1, INT32_MIN, -(1LL << 52) - 1},
        {0x1p63, INT32_MIN, INT64_MIN},
        {NAN, INT32_MIN, INT64_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToInt(c.x), c.narrow) << c.x;
        EXPECT_EQ(RoundToInt64(c.x), c.wide) << c.x;
    }
}

TEST(Convert, CheckedRoundingSaysWhatFits) {
    using enum UnsignedRange;
    // The expected value is converted to the signed result type, so 3000000000U is compared as
    // -1294967296, and Fit::Unsigned tells how to read the bits.
    const auto expect = [](auto rounded, decltype(rounded.value) value, Fit fit) {
        EXPECT_EQ(rounded.value, value);
        EXPECT_EQ(rounded.fit, fit) << value;
    };
    expect(RoundToInt32Checked(2147483647.4), INT32_MAX, Fit::Signed);
    // Rounding comes before the range check: 2147483647.5 becomes 2^31, one too many.
    expect(RoundToInt32Checked(2147483647.5), INT32_MAX, Fit::TooLarge);
    expect(RoundToInt32Checked(3e9, Accept), 3000000000U, Fit::Unsigned);
    expect(RoundToInt32Checked(4294967295.5, Accept), INT32_MAX, Fit::TooLarge);
    expect(RoundToInt32Checked(-2147483648.4), INT32_MIN, Fit::Signed);
    expect(RoundToInt32Checked(-2147483648.5), INT32_MIN, Fit::TooSmall);
    expect(RoundToInt32Checked(NAN), INT32_MIN, Fit::TooSmall);
    expect(RoundToInt64Checked(0x1p63, Refuse), INT64_MAX, Fit::TooLarge);
    expect(RoundToInt64Checked(0x1p63, Accept), INT64_MIN, Fit::Unsigned);
    expect(RoundToInt64Checked(0x1p64, Accept), INT64_MAX, Fit::TooLarge);
    expect(RoundToInt64Checked(-0x1p63, Accept), INT64_MIN, Fit::Signed);
}

TEST(Convert, WrapsAndSaturates) {
    EXPECT_EQ(RoundWrap32(0x1p32 + 7), 7);
    EXPECT_EQ(RoundWrap32(-1.5), -2);
    EXPECT_EQ(RoundWrap32(INFINITY), 0);
    EXPECT_EQ(RoundWrap64(0x1p64 + 4096), 4096);
    // Just below 2^64 doubles are 2048 apart, so this is the largest one there; modulo 2^64 it is
    // -2048.
    EXPECT_EQ(RoundWrap64(0x1p64 - 2048), -2048);
    EXPECT_EQ(RoundWrap64(-0x1p64 + 2048), 2048);
    EXPECT_EQ(TruncToUInt64(0x1p64 - 2048), UINT64_MAX - 2047);
    EXPECT_EQ(TruncToUInt64(-1.9), UINT64_MAX);
    EXPECT_EQ(RoundSaturated<uint8_t>(254.5), 255);
    EXPECT_EQ(RoundSaturated<uint8_t>(-3), 0);
    EXPECT_EQ(RoundSaturated<int16_t>(-1e9), -32768);
    EXPECT_EQ(RoundSaturated<int64_t>(0x1p63), INT64_MAX);
}

TEST(Convert, RoundsToMultiples) {
    // -12.5 / 5 is -2.5, which rounds away from zero to -3 and gives -15.
    EXPECT_EQ(RoundToMultiple(-12.5, 5), -15);
    EXPECT_EQ(RoundToMultiple(2.5, -3), 3);
    EXPECT_EQ(RoundToMultiple(1e300, 7), 1e300);
}

TEST(Convert, HalfEvenIgnoresTheRoundingMode) {
    // A function that obeyed this mode would take 4.5 to 5. The mode outlives the test unless it
    // is reset at the end.
    std::fesetround(FE_UPWARD);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(4.5), 4);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    EXPECT_FALSE(std::signbit(RoundHalfEven(-0.4)));
    std::fesetround(FE_TONEAREST);
}

TEST(Convert, ShiftsByAnyCount) {
    EXPECT_EQ(ShiftLeft(1, 31), INT32_MIN);
    EXPECT_EQ(ShiftLeft(1, 32), 0);
    EXPECT_EQ(ShiftLeft(1, -1), 0);
    // C++ leaves a shift by the full width undefined. Here a negative value leaves its sign, -1,
    // and an unsigned one leaves 0.
    EXPECT_EQ(ShiftRight(int64_t{-8}, 64), -1);
    EXPECT_EQ(ShiftRight(UINT64_MAX, 64), 0U);
    EXPECT_FALSE(TestBit(UINT32_MAX, 32));
}

}  // namespace
