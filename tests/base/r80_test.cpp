/*
 * Exercises 80-bit arithmetic: packing, rounding, powers, bit operators, comparisons and
 * elementary functions. The fixture puts the x87 unit into its 53-bit mode before each test and
 * checks afterwards that the mode is unchanged, so the functions must reach 64 bits without
 * relying on the caller. Results are compared exactly or, through ExpectClose, within a small
 * relative error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/arithmetic/r80_math.h"

namespace {

// Being constexpr, these let the compiler fold sums such as kTwo63 + 1 with all 64 bits; computed
// in the 53-bit mode, that sum would round back to 2^63.
constexpr R80 kTwo63 = 0x1p63L;
constexpr R80 kTwo64 = 0x1p64L;

uint16_t ControlWord() {
    uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

// Everything must work in the mode that a new thread starts in, and leave it as it was.
class Extended : public testing::Test {
protected:
    static constexpr uint16_t kDoublePrecision = 0x027F;

    void SetUp() override { asm volatile("fldcw %0" : : "m"(kDoublePrecision)); }

    // The check has to come before R80SetPrecision, which would hide a changed mode.
    void TearDown() override {
        EXPECT_EQ(ControlWord(), kDoublePrecision);
        R80SetPrecision();
    }

    // A relative 2^-61 is 4 to 8 units in the last place. An expected 0 must be met exactly, and a
    // NaN fails.
    static void ExpectClose(R80 actual, R80 expected) {
        EXPECT_LE(std::fabs(actual - expected), std::fabs(expected) * 0x1p-61L) << expected;
    }
};

TEST_F(Extended, PrecisionScopesNest) {
    const R80Precision outer;
    { const R80Precision inner; }
    // The end of inner must return to the mode of outer, not to the one before both. TearDown then
    // checks the end of outer.
    EXPECT_EQ(ControlWord(), 0x037F);
}

TEST_F(Extended, PacksIntoTenBytes) {
    const PackedR80 packed = PackR80(-3);
    EXPECT_EQ(packed.significand, 0xC000000000000000);
    // -3 is -1.5 * 2^1: the exponent 1 + 16383 is 0x4000, and the sign bit makes it 0xC000.
    EXPECT_EQ(packed.signAndExponent, 0xC000);
    EXPECT_EQ(UnpackR80({0x8000000000000001, 0x403E}), kTwo63 + 1);
}

TEST_F(Extended, RoundsAndConverts) {
    EXPECT_EQ(RoundR80(2.5), 2);
    EXPECT_EQ(RoundR80HalfAway(2.5), 3);
    EXPECT_EQ(RoundR80HalfAway(-2.5), -3);
    // Adding 0.5 would give 1 - 2^-65, which needs 65 bits and rounds to 1.
    EXPECT_EQ(RoundR80HalfAway(0.5L - 0x1p-65L), 0);
    EXPECT_EQ(RoundR80HalfAway(0x1p63L + 1), 0x1p63L + 1);
    EXPECT_FALSE(std::signbit(RoundR80(-0.4)));
    EXPECT_EQ(R80Floor(0x1p62L + 1.5), 0x1p62L + 1);
    EXPECT_EQ(R80Ceil(0x1p62L + 0.5), 0x1p62L + 1);
    EXPECT_EQ(R80ToInt32(-3.5), -4);
    EXPECT_EQ(R80ToInt32(3e9), INT32_MIN);
    EXPECT_EQ(R80ToInt64(kTwo63 - 1), INT64_MAX);
    EXPECT_EQ(R80ToInt64(1e30), INT64_MIN);
    EXPECT_EQ(R80ToUInt64(kTwo64 - 1), UINT64_MAX);
    EXPECT_EQ(R80ToInt64Wrap(kTwo64 + 6), 6);
    EXPECT_EQ(R80ToInt64Wrap(kTwo63 + 1), INT64_MIN + 1);
    EXPECT_EQ(R80ToInt64Wrap(-2.9), -2);
    EXPECT_EQ(R80ToInt64Wrap(1e-30), 0);
}

TEST_F(Extended, PowersOfTenAreCorrectlyRounded) {
    // 10^27 is the last power that an R80 holds exactly, as 5^27 is below 2^64 and 5^28 is not.
    // INT32_MIN has no positive counterpart, so negating it would overflow.
    const std::pair<int, R80> cases[] = {
        {-4931, 1e-4931L}, {-300, 1e-300L}, {-28, 1e-28L},         {-27, 1e-27L},
        {-1, 0.1L},        {18, 1e18L},     {27, 1e27L},           {28, 1e28L},
        {2001, 1e2001L},   {4932, 1e4932L}, {INT32_MAX, INFINITY}, {INT32_MIN, 0},
    };
    for (const auto& [n, power] : cases) EXPECT_EQ(R80MulPow10(1, n), power) << n;
    EXPECT_EQ(R80MulPow10(0, 9000), 0);
    // 10^5000 exceeds the range of an R80 although the product fits, so the scaling cannot take
    // one step.
    ExpectClose(R80MulPow10(1e-100L, 5000), 1e4900L);
}

TEST_F(Extended, ArithmeticKeeps64Bits) {
    EXPECT_EQ(R80Add(kTwo63, 1), kTwo63 + 1);
    // (2^32 + 1) * (2^32 - 1) is 2^64 - 1, which uses all 64 bits.
    EXPECT_EQ(R80Mul(4294967297, 4294967295), kTwo64 - 1);
    EXPECT_EQ(R80Div(1, 10), 0.1L);
    EXPECT_EQ(R80Pow(3, 40), 12157665459056928801.0L);
    EXPECT_EQ(R80Pow(-3, 39), -4052555153018976267.0L);
    EXPECT_EQ(R80Pow(10, -5), 1e-5L);
    EXPECT_EQ(R80Pow(0, 2.5), 0);
    EXPECT_EQ(R80Pow(0, 0), 1);
    EXPECT_EQ(R80Pow(0, -1), INFINITY);
    EXPECT_TRUE(std::isnan(R80Pow(-2, 0.5)));
    ExpectClose(R80Pow(10, 2.5), 316.22776601683793319989L);
}

TEST_F(Extended, BitOperatorsTakeTheirSignFromTheLeft) {
    EXPECT_EQ(R80And(kTwo63, kTwo63), kTwo63);
    // 1e30 clamps to 2^64 - 1, and a left operand this large makes the result unsigned. With 1 on
    // the left, the next line reads the same top bit as a sign.
    EXPECT_EQ(R80And(1e30, -2), kTwo64 - 2);
    EXPECT_EQ(R80Or(1, kTwo63), 1 - kTwo63);
    EXPECT_EQ(R80Xor(kTwo64 - 1, kTwo63), kTwo63 - 1);
}

TEST_F(Extended, Compares) {
    // A NaN counts as equal and less at once, like the flags of an unordered x87 comparison.
    EXPECT_TRUE(R80Equal(NAN, 1) && R80Less(NAN, 1) && R80LessEqual(NAN, 1));
    EXPECT_FALSE(R80Greater(NAN, 1) || R80GreaterEqual(NAN, 1));
    EXPECT_FALSE(R80Equal(1 + 0x1p-63L, 1));
    EXPECT_TRUE(R80ApproxEqual(1 + 0x1p-47L, 1, 1));
    EXPECT_FALSE(R80ApproxEqual(1 + 0x1p-46L, 1, 1));
    EXPECT_FALSE(R80ApproxEqual(1e-30, 2e-30, 2e-30));
    EXPECT_TRUE(R80NearlyEqual(1e-30, 2e-30));
    EXPECT_TRUE(R80NearlyEqual(1e20 + 1e5, 1e20));
    // INFINITY - INFINITY is a NaN, so a test of the difference alone would fail.
    EXPECT_TRUE(R80NearlyEqual(INFINITY, INFINITY));
    EXPECT_FALSE(R80NearlyEqual(1e-13, 0));
    EXPECT_FALSE(R80NearlyEqual(NAN, NAN));
}

// The expected values are mpmath's.
TEST_F(Extended, ElementaryFunctions) {
    // Near pi the sine is almost exactly the distance between x and pi, so the reduction needs
    // more than 64 bits of pi. At 1e-20 a plain difference of exponentials would cancel to 0, and
    // at 20000 the exponential overflows, yet R80Tanh must give 1.
    const struct {
        R80 (*function)(R80);
        R80 x;
        R80 expected;
    } cases[] = {
        {R80Sqrt, 2, 1.4142135623730950488017L},
        {R80Exp, 1, 2.7182818284590452353603L},
        {R80Exp, -700.25L, 7.6787238131108722116499e-305L},
        {R80Exp, 11000, 1.7350058192777385096384e+4777L},
        {R80Ln, 10, 2.302585092994045684018L},
        {R80Ln, 1.0000000001L, 1.0000000002910058901613e-10L},
        {R80Log10, 2, 0.30102999566398119521374L},
        {R80Sin, 1e-20L, 1.0000000000000000000342e-20L},
        {R80Sin, 3.14159265358979323846L, -5.0165576126683320235573e-20L},
        {R80Sin, -1000000, 0.34999350217129295211765L},
        {R80Cos, 0, 1.0L},
        {R80Cos, 2, -0.41614683654714238699757L},
        {R80Cos, 5, 0.28366218546322626446664L},
        {R80Cos, 1e9L, 0.83788718136390233438978L},
        {R80Tan, 0, 0.0L},
        {R80Tan, 1.5707963267948966L, 51884131016201495.375308L},
        {R80Asin, -1, -1.5707963267948966192313L},
        {R80Asin, 0.999999L, 1.5693821131146723502806L},
        {R80Acos, -0.5L, 2.0943951023931954923084L},
        {R80Atan, 3, 1.2490457723982544258299L},
        {R80Sinh, 1e-20L, 1.0000000000000000000342e-20L},
        {R80Sinh, -0.75L, -0.82231673193582998070366L},
        {R80Sinh, 30, 5343237290762.2310734952L},
        {R80Cosh, 2, 3.7621956910836314595622L},
        {R80Tanh, 1e-20L, 1.0000000000000000000342e-20L},
        {R80Tanh, 0.7L, 0.60436777711716349630181L},
        {R80Tanh, 20000, 1.0L},
        {R80Coth, 1e-20L, 99999999999999999996.584L},
        {R80Coth, -20000, -1.0L},
    };
    for (const auto& c : cases) ExpectClose(c.function(c.x), c.expected);
    ExpectClose(R80Atan2(1, -2), 2.6779450445889871222484L);
    ExpectClose(R80LogBase(1000, 10), 3);
    // 1e25 lies beyond 2^63, the limit of the x87 sine instruction, and is held only to 1e-15.
    EXPECT_NEAR(R80Sin(1e25L), -0.7447898487448298, 1e-15);
    EXPECT_TRUE(std::isnan(R80Cos(INFINITY)));
}

}  // namespace
