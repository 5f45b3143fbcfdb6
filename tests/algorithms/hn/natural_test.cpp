/*
 * Tests the unsigned big integers, from products and division to decimal text, modular powers and
 * primality, and then the gcd helpers for machine integers. Pattern builds repeatable operands
 * from a kind, a limb count and a seed; Crc shrinks results to a number that a table can hold.
 * Several tests swap g_HnTuning for a scope to force one method or another, as the result must not
 * depend on the method. Elsewhere algebraic identities and known values serve as the reference.
 */
#include "algorithms/crc32.h"
#include "algorithms/hn/hn_testing.h"
#include "algorithms/hn/natural/digits.h"
#include "algorithms/hn/natural/division.h"
#include "algorithms/hn/natural/powers.h"
#include "algorithms/hn/natural/primes.h"
#include "algorithms/hn/natural/product.h"
#include "algorithms/hn/small_integers.h"
#include "algorithms/hn/tuning.h"
#include "base/scoped.h"

namespace {

Natural Pattern(std::string_view kind, int count, uint64_t seed) {
    constexpr Limb kEdges[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    std::vector<Limb> limbs(count);
    for (Limb& limb : limbs) {
        // The checksums in integers.txt belong to exactly these operands, so the constants and the
        // order of draws must not change. The limb comes from the upper half because the low bits
        // of such a generator repeat after short periods.
        seed = seed * 6364136223846793005 + 1442695040888963407;
        limb = kind == "ones" ? ~0u : kind == "edges" ? kEdges[(seed >> 32) % 6] : seed >> 32;
    }
    // Keeps the number from being zero, even if the edges draw only zeros, so that it can serve as
    // a divisor. The count must be at least 1.
    limbs.back() |= 1;
    return Natural(std::move(limbs));
}

std::string Crc(const Natural& x) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(x.Limbs().data());
    return std::to_string(Crc32Update(0, {bytes, x.Limbs().size_bytes()}));
}

Natural Mersenne(int exponent) { return (Natural(1) << exponent) - Natural(1); }

TEST(Natural, ProductsAndQuotientsAgreeWithPythonByEveryMethod) {
    const HnTuning tunings[] = {
        {},
        {.karatsubaThreshold = 2, .fftThreshold = HnTuning::kNever, .newtonDivThreshold = -1},
        {.fftThreshold = 1, .newtonDivThreshold = HnTuning::kNever},
    };
    for (const HnTuning& tuning : tunings) {
        const ScopedValue tuned(g_HnTuning, tuning);
        for (const auto& row : ReadTable("integers.txt")) {
            SCOPED_TRACE(row[0] + " " + row[1] + " " + row[2]);
            const Natural a = Pattern(row[0], std::stoi(row[1]), 1);
            const Natural b = Pattern(row[0], std::stoi(row[2]), 2);
            // Only the default tuning, the first in the array, takes on operands of more than 3000
            // limbs.
            if (&tuning != tunings && a.Size() > 3000) continue;
            const auto [quotient, remainder] = Divide(a, b);
            EXPECT_EQ(Crc(a * b), row[3]);
            EXPECT_EQ(Crc(quotient), row[4]);
            EXPECT_EQ(Crc(remainder), row[5]);
        }
    }
}

// Limbs near 0, 2^31 and 2^32 reach the rare corrections of a quotient limb.
TEST(Natural, BothDivisionsSurviveTheirCorrections) {
    for (int seed = 0; seed < 3000; ++seed) {
        const Natural a = Pattern("edges", 4 + seed % 23, seed);
        const Natural b = Pattern("edges", 1 + seed % 4, ~seed);
        const auto [quotient, remainder] = Divide(a, b);
        // The two conditions together allow just one quotient and remainder, so no table is
        // needed. The operand a is drawn with 4 to 26 limbs and b with 1 to 4.
        ASSERT_TRUE(remainder < b && quotient * b + remainder == a) << seed;
        ASSERT_EQ(PreparedDivisor(b, a.Size() - b.Size()).Divide(a).quotient, quotient) << seed;
    }
}

TEST(Natural, TheLargestCoefficientsOfALongSquareAreExact) {
    constexpr int kBits = 32 * 65536;
    const Natural ones = Mersenne(kBits);
    // (2^n - 1)^2 equals (2^2n - 1) - 2(2^n - 1); for n = 2 that is 9 = 15 - 3 - 3. With full
    // limbs the sums of limb products are as large as they can get.
    EXPECT_TRUE(ones * ones == Mersenne(2 * kBits) - ones - ones);
}

TEST(Natural, DecimalDigitsSurviveEverySplit) {
    std::string counting;
    for (int i = 1; counting.size() < 3000; ++i) counting += std::to_string(i);
    const std::string texts[] = {"0", "1000000000", std::string(2500, '9'),
                                 "1" + std::string(2500, '0'), counting};
    // Wherever the number is split, the lower part must keep its leading zeros; the texts with
    // long runs of zeros would come out too short otherwise.
    for (const auto& [limbs, percent] : {std::pair{100, 50}, {-3, 1}, {2, 99}, {INT32_MAX, 50}}) {
        const ScopedValue tuned(g_HnTuning,
                                {.decimalSplitLimbs = limbs, .decimalSplitPercent = percent});
        for (const std::string& text : texts)
            EXPECT_EQ(DecimalDigits(FromDecimalDigits(text)), text);
    }
    // A round trip alone would not show an error that both directions share, hence these fixed
    // values.
    EXPECT_EQ(DecimalDigits(Mersenne(127)), "170141183460469231731687303715884105727");
    EXPECT_EQ(FromDecimalDigits(texts[3]), PowerOfTen(2500));
}

TEST(Natural, ModularPowers) {
    const Natural exponent(1234);
    for (const Natural& m :
         {Natural(1), Natural(1000), Natural(1) << 96, Pattern("mixed", 30, 3)}) {
        const Natural base = Pattern("mixed", 3, 4);
        EXPECT_EQ(HnPowMod(base, exponent, m), NaturalPower(base, 1234) % m);
        // An exponent of zero gives 1 % m and not 1, which matters for the modulus 1, where the
        // result is 0.
        EXPECT_EQ(HnPowMod(base, {}, m), Natural(1) % m);
    }
    const Natural prime = Mersenne(1279);
    // By Fermat's little theorem 3^p leaves 3 for the prime p = 2^1279 - 1.
    EXPECT_EQ(HnPowMod(Natural(3), prime, prime), Natural(3));
}

TEST(Primes, EveryModeTellsPrimesFromStrongPseudoprimes) {
    // The smallest composites that pass the bases of one size class, and so need the next one's.
    const char* pseudoprimes[] = {"1373653",
                                  "9080191",
                                  "3215031751",
                                  "4759123141",
                                  "2152302898747",
                                  "3474749660383",
                                  "341550071728321",
                                  "3825123056546413051",
                                  "318665857834031151167461",
                                  "3317044064679887385961981"};
    uint32_t state = 1;
    const RandomWord random = [&] { return state = state * 1664525 + 1013904223; };
    constexpr int32_t kRandom = PrimalityTest::kRandomBases + 20;
    for (const int32_t mode : {0, 1, -1, 50, 51, kRandom, kRandom + PrimalityTest::kPrimeBases}) {
        for (const char* text : pseudoprimes) {
            EXPECT_FALSE(HnIsPrime(FromDecimalDigits(text), {mode, random})) << text << " " << mode;
        }
        for (const int exponent : {2, 13, 31, 61, 89, 127}) {
            EXPECT_TRUE(HnIsPrime(Mersenne(exponent), {mode, random})) << exponent << " " << mode;
        }
    }
    // 2047 = 23 * 89 is a strong pseudoprime to base 2, so mode -2 takes it for a prime and -3
    // does not. Likewise 3215031751 passes the bases 2, 3, 5 and 7, and only 11 exposes it.
    EXPECT_TRUE(HnIsPrime(Natural(2047), {-2}));
    EXPECT_FALSE(HnIsPrime(Natural(2047), {-3}));
    EXPECT_TRUE(HnIsPrime(Natural(3215031751), {7}));
    EXPECT_FALSE(HnIsPrime(Natural(3215031751), {11}));

    int count = 0;
    for (int n = 0; n < 10000; ++n) count += HnIsPrime(Natural(n), {});
    EXPECT_EQ(count, 1229);
}

TEST(SmallIntegers, TakeZeroAndNegativeArguments) {
    // A prime gives 1, and 1 itself gives 0.
    EXPECT_EQ(SmallestFactor(1), 0);
    EXPECT_EQ(SmallestFactor(2), 1);
    EXPECT_EQ(SmallestFactor(49), 7);
    EXPECT_EQ(IntGcd(0, 5), 5);
    EXPECT_EQ(IntGcd(-12, 18), 6);
    // The result is 2^31, which an int32_t could not hold.
    EXPECT_EQ(IntGcd(INT32_MIN, 0), 0x80000000);
    const auto [gcd, x, y] = IntExtGcd(240, 46);
    EXPECT_EQ(std::tuple(gcd, x, y), std::tuple(2, -9, 47));
    // The extended form gives the same gcd, with cofactors to match, whatever the signs.
    const struct {
        int32_t a, b;
        int64_t gcd;
    } cases[] = {
        {-1386010441, -1692977670, 1},
        {-12, 18, 6},
        {12, -18, 6},
        {-12, -18, 6},
        {-7, 0, 7},
        {0, -5, 5},
        {INT32_MIN, 0, 0x80000000},
        {INT32_MIN, 6, 2},
    };
    for (const auto& [a, b, expected] : cases) {
        const ExtendedGcd euclid = IntExtGcd(a, b);
        EXPECT_EQ(euclid.gcd, expected) << a << ", " << b;
        EXPECT_EQ(IntGcd(a, b), expected) << a << ", " << b;
        // Cofactors are not unique, so the identity is checked and not their values.
        EXPECT_EQ(a * euclid.x + b * euclid.y, expected) << a << ", " << b;
    }
    EXPECT_EQ(IntModInverse(3, 7), 5);
    // Inverses are reported from 0 upward, 6 and not -1, which leaves -1 free to say that there is
    // none.
    EXPECT_EQ(IntModInverse(-1, 7), 6);
    EXPECT_EQ(IntModInverse(2, 4), -1);
    EXPECT_EQ(IntModInverse(1, 0), -1);
}

}  // namespace
