/*
 * Checks sine, cosine and tangent against values known far beyond double precision. A table of
 * hard arguments and a random sweep both go through UlpError, which measures each error in units
 * of the last place; the table brings its exact values as pairs of doubles, while the sweep
 * computes them in long double with ReferenceOf. Separate tests fix the results for zeros, tiny
 * arguments, infinities and NaN, and compare the array functions bit by bit with the scalar ones.
 * The random generators have fixed seeds, so a failure comes back on the next run.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "base/arithmetic/sines.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The distance of a result from the exact value head + tail, in units of the last place there.
double UlpError(double result, double head, double tail) {
    const double magnitude = std::fabs(head);
    // Doubles lie half as far apart below a power of two as above it, so the spacing is taken on
    // the side where the exact value lies. For head 1 and a tail of -0x1p-60 the value is just
    // under 1 and the unit is 0x1p-53, not 0x1p-52. The head must not be zero, as there is no
    // spacing below it to divide by.
    const bool isBelow = (tail < 0) == (head > 0);
    const double ulp = isBelow ? magnitude - std::nextafter(magnitude, 0.0)
                               : std::nextafter(magnitude, kInfinity) - magnitude;
    // The order matters: head + tail would round back to head and lose the tail. For a result
    // close to head the first difference is exact, and the tail is still significant beside it.
    return std::fabs((result - head) - tail) / ulp;
}

struct Exact {
    double x;
    double values[6];  // sin, cos and tan, each as head and tail
};

// Computed with mpmath at 200 bits. Most of the arguments are the doubles that come closest to a
// multiple of pi/2 in their binade (found from the continued fraction of pi/2), where a reduction
// that is a few bits short loses all of them.
constexpr Exact kExact[] = {
    {0x1.4f8b588e368f1p-17,
     {0x1.4f8b588e1e8a2p-17, 0x1.75b30450b875ep-71, 0x1.ffffffff920c8p-1, 0x1.3149f1007a5f5p-58,
      0x1.4f8b588e6698ep-17, 0x1.149c4994a1850p-71}},
    {0x1.0000000000000p-1,
     {0x1.eaee8744b05f0p-2, -0x1.789b43c9b027dp-58, 0x1.c1528065b7d50p-1, -0x1.892111312e828p-55,
      0x1.17b4f5bf3474ap-1, 0x1.0c5e59201e209p-55}},
    {0x1.921fb54442d18p-1,
     {0x1.6a09e667f3bccp-1, 0x1.7a7fb8d4bd43fp-55, 0x1.6a09e667f3bcdp-1, -0x1.ec4c7696139d5p-56,
      0x1.fffffffffffffp-1, 0x1.cb3b399d747f3p-55}},
    {0x1.921fb54442d19p-1,
     {0x1.6a09e667f3bcdp-1, 0x1.3a4e169292f60p-57, 0x1.6a09e667f3bccp-1, 0x1.ae2fbf2875bdep-58,
      0x1.0000000000001p+0, -0x1.1a62633145c06p-54}},
    {0x1.921fb54442d18p+0,
     {0x1.0000000000000p+0, -0x1.377ce858a5d48p-109, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110,
      0x1.d02967c31cdb5p+53, -0x1.f3c72fe49aa2ap-3}},
    {-0x1.4000000000000p+1,
     {-0x1.326af0dcfcab1p-1, 0x1.fd42734161659p-55, -0x1.9a2f7ef858b7dp-1, -0x1.587cfaa17e973p-56,
      0x1.7e79b4e00bb15p-1, -0x1.4d92ddff31690p-55}},
    {0x1.921fb54442d18p+1,
     {0x1.1a62633145c07p-53, -0x1.f1976b7ed8fbdp-109, -0x1.0000000000000p+0, 0x1.377ce858a5d48p-107,
      -0x1.1a62633145c07p-53, 0x1.f1976b7ed8fbap-109}},
    {0x1.6c6cbc45dc8dep+5,
     {0x1.0000000000000p+0, -0x1.04bfe27f01e31p-122, -0x1.6d61b58c99c43p-61, 0x1.d8d2a16b7bd6ep-118,
      -0x1.66b9ebc4850c6p+60, -0x1.b1cb5fca6e9dfp+6}},
    {0x1.67e57cdd4dc54p+15,
     {-0x1.0000000000000p+0, 0x1.7fc169e1495c8p-107, 0x1.396f53352c401p-53, -0x1.27a31de12c8d0p-108,
      -0x1.a22dec81cd7e4p+52, 0x1.d591c4b137e2ap-2}},
    {0x1.39c6fd67805a7p+18,
     {-0x1.0000000000000p+0, 0x1.46040ce74732ep-110, -0x1.988efe18ff83fp-55,
      -0x1.662d9427328d7p-109, 0x1.40d0d167bccd6p+54, 0x1.10f8682022cd4p+0}},
    {0x1.39c6fd67805a7p+19,
     {0x1.988efe18ff83fp-54, 0x1.662d9427328d7p-108, -0x1.0000000000000p+0, 0x1.46040ce74732ep-108,
      -0x1.988efe18ff83fp-54, -0x1.662d9427328d7p-108}},
    {0x1.9eb7148f354d6p+20,
     {0x1.0000000000000p+0, -0x1.a5be9400b55e5p-110, -0x1.d0afa32c646cap-55,
      -0x1.8a3e8edd44243p-111, -0x1.1a10d0f282028p+54, -0x1.b929535d33663p-2}},
    {0x1.7f7ec53a8d491p+21,
     {-0x1.eacd7c60e9693p-33, -0x1.fd3aa2591b1d2p-87, 0x1.0000000000000p+0, -0x1.d67ba289b6955p-66,
      -0x1.eacd7c60e9693p-33, -0x1.fd73027dc648fp-87}},
    {0x1.b951f1572eba5p+23,
     {-0x1.0000000000000p+0, 0x1.ead7c8117d252p-120, -0x1.f54f5227a4e84p-60, 0x1.01b19345a7a1cp-118,
      0x1.057584c429b3ap+59, 0x1.ba829972bfe62p+5}},
    {0x1.0000000000000p+24,
     {-0x1.8f22f8433d6eep-1, 0x1.65b50069ddae8p-61, 0x1.40ad67f3f0c9ap-1, 0x1.43963c9c96dbdp-57,
      -0x1.3ea28271a9beap+0, -0x1.b73a27ce729bep-55}},
    {0x1.0000020000000p+24,
     {0x1.c9b0c7265c544p-1, -0x1.fc143fa2f8e6fp-59, 0x1.caf8537c3e443p-2, -0x1.aba9abc9f54c4p-57,
      0x1.fe929b4282106p+0, -0x1.7a7d590763388p-54}},
    {0x1.0f0cf064dd592p+73,
     {-0x1.b453ab76bf397p-1, -0x1.f453790772648p-58, 0x1.0be2cef01c8f4p-1, -0x1.b2d1bc8018c4fp-55,
      -0x1.a0f79c1b6b257p+0, -0x1.d27810f5737ddp-54}},
    {0x1.504cac51f1eafp+131,
     {-0x1.0000000000000p+0, 0x1.1a0d9b854a60fp-119, -0x1.0cb604d34f341p-59,
      -0x1.2e51c38885849p-114, 0x1.e7c7d0f43f81ep+58, -0x1.f3b0a51edae55p+4}},
    {0x1.4c96c11134d36p+577,
     {-0x1.0000000000000p+0, 0x1.06be11f47cfe4p-118, 0x1.6ec67bcf77522p-59, 0x1.2f2b3c334000bp-113,
      -0x1.655cf9e23c4d7p+58, -0x1.4b5c8e3af1503p+2}},
    {0x1.db41f3cb71d7bp+680,
     {0x1.0000000000000p+0, -0x1.c31e0ff1efdcbp-118, 0x1.e09878d22e29dp-59, 0x1.489d38b905beep-114,
      0x1.10ba6f3f467d7p+58, -0x1.7dea80778f9f3p+3}},
    {0x1.6ac5b262ca1ffp+849,
     {0x1.0000000000000p+0, -0x1.2b089ea1e692bp-123, -0x1.14ae72e6ba22fp-61, 0x1.73eef1477d90ep-118,
      -0x1.d9ba9a7975636p+60, 0x1.714cf36c65449p+6}},
    {0x1.6ac5b262ca1ffp+850,
     {-0x1.14ae72e6ba22fp-60, 0x1.73eef1477d90ep-117, -0x1.0000000000000p+0, 0x1.2b089ea1e692bp-121,
      0x1.14ae72e6ba22fp-60, -0x1.73eef1477d90ep-117}},
    {0x1.6ac5b262ca1ffp+851,
     {0x1.14ae72e6ba22fp-59, -0x1.73eef1477d90ep-116, 0x1.0000000000000p+0, -0x1.2b089ea1e692bp-119,
      0x1.14ae72e6ba22fp-59, -0x1.73eef1477d90ep-116}},
    {0x1.cfe482285f8edp+860,
     {-0x1.0000000000000p+0, 0x1.a583fad47377ap-118, -0x1.d08f59c32bfa3p-59, 0x1.631f386c9740ep-114,
      0x1.1a246b6f92457p+58, -0x1.f37d51bcc1322p+3}},
    {0x1.e009c53148be1p+991,
     {0x1.0000000000000p+0, -0x1.59627ccbae913p-119, 0x1.295a3b0a64b1dp-59, 0x1.25276cf078901p-113,
      0x1.b8cbf7ecfaffap+58, 0x1.ef914b9a4c484p+3}},
    {0x1.fffffffffffffp+1023,
     {0x1.452fc98b34e97p-8, -0x1.27bb193d960dfp-62, -0x1.fffe62ecfab75p-1, -0x1.e038d934070f1p-56,
      -0x1.4530cfe729484p-8, 0x1.1c97823bf87a5p-62}},
};

// An error below one unit means that the result is one of the two doubles that enclose the exact
// value. The table is written in hexadecimal, and so is a failing argument, to make it easy to
// find.
TEST(Sines, AreWithinOneUlpOfTheExactValues) {
    for (const auto& [x, values] : kExact) {
        EXPECT_LT(UlpError(Sine(x), values[0], values[1]), 1) << std::hexfloat << x;
        EXPECT_LT(UlpError(Cosine(x), values[2], values[3]), 1) << std::hexfloat << x;
        EXPECT_LT(UlpError(Tangent(x), values[4], values[5]), 1) << std::hexfloat << x;
    }
}

// A reference in long double: pi/2 in pieces of 32 bits, so that k times each is exact for the
// arguments of the sweep, and the long double functions on the remainder below pi/4.
struct Reference {
    long double sine, cosine;
};

Reference ReferenceOf(double x) {
    // The first three pieces have their low 32 bits clear. The sweep stays within about 0x1p20, so
    // k needs at most 20 bits and each of those products fits in the 64-bit mantissa that the
    // digits here presuppose. The last piece uses all 64 bits; its product may round, but far
    // below the precision of a double.
    constexpr long double kPieces[] = {0xC90FDAA200000000p-63L, 0x85A308D300000000p-97L,
                                       0x98CC517000000000p-132L, 0xDC1CD129024E088Ap-167L};
    // Rounding to the nearest multiple, not down, is what keeps the remainder within about pi/4 on
    // either side of zero.
    const long double k = std::nearbyint(x / kPieces[0]);
    long double r = x;
    for (const long double piece : kPieces) r -= k * piece;
    const long double s = std::sin(r), c = std::cos(r);
    // The low two bits of k give the quadrant, for negative k too. For k = -1 they are 3, and
    // sin(r - pi/2) = -cos(r) and cos(r - pi/2) = sin(r), as in the default case.
    switch (static_cast<int64_t>(k) & 3) {
        case 0: return {s, c};
        case 1: return {c, -s};
        case 2: return {-s, -c};
        default: return {-c, s};
    }
}

double UlpError(double result, long double exact) {
    // Splits the reference into the nearest double and what that rounding left over, the form that
    // the other overload takes.
    const auto head = static_cast<double>(exact);
    return UlpError(result, head, static_cast<double>(exact - head));
}

TEST(Sines, AreWithinOneUlpOverASweep) {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> near(-1e5, 1e5), exponent(-30, 20);
    double worst[3] = {};
    for (int k = 0; k < 200000; ++k) {
        // Odd k draw evenly from -1e5 to 1e5, where small arguments would hardly occur. Even k
        // draw the exponent instead, so that every size from 0x1p-30 to 0x1p20 gets its share;
        // they are negative where k is a multiple of 4 and positive otherwise.
        const double x = k % 2 ? near(random) : std::exp2(exponent(random)) * (k % 4 ? 1 : -1);
        const Reference exact = ReferenceOf(x);
        const double errors[] = {UlpError(Sine(x), exact.sine), UlpError(Cosine(x), exact.cosine),
                                 UlpError(Tangent(x), exact.sine / exact.cosine)};
        // Only the worst error of each function is kept, so a failure gives one message and not
        // thousands.
        for (int f = 0; f < 3; ++f) worst[f] = std::max(worst[f], errors[f]);
    }
    EXPECT_LT(worst[0], 1);
    EXPECT_LT(worst[1], 1);
    EXPECT_LT(worst[2], 1);
}

TEST(Sines, KeepTheRulesOfSpecialArguments) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kSmallest = std::numeric_limits<double>::denorm_min();
    struct Case {
        double x, sine, cosine, tangent;
    };
    // For so small an argument the next term of the series is lost in rounding: at 0x1p-30 the
    // sine differs from x by a relative 0x1p-60 / 6, and the cosine from 1 by 0x1p-61. The result
    // must be x itself and exactly 1.
    constexpr Case kCases[] = {
        {0.0, 0.0, 1, 0.0},
        {-0.0, -0.0, 1, -0.0},
        {kSmallest, kSmallest, 1, kSmallest},
        {-0x1p-30, -0x1p-30, 1, -0x1p-30},
    };
    for (const auto& [x, sine, cosine, tangent] : kCases) {
        // Compared as bits because 0.0 == -0.0 holds, and a lost sign of zero would go unnoticed.
        EXPECT_EQ(std::bit_cast<uint64_t>(Sine(x)), std::bit_cast<uint64_t>(sine)) << x;
        EXPECT_EQ(Cosine(x), cosine) << x;
        EXPECT_EQ(std::bit_cast<uint64_t>(Tangent(x)), std::bit_cast<uint64_t>(tangent)) << x;
    }
    for (const double x : {kInfinity, -kInfinity, kNaN}) {
        EXPECT_TRUE(std::isnan(Sine(x)) && std::isnan(Cosine(x)) && std::isnan(Tangent(x)));
    }
}

// An array gets exactly the bits that its elements get one by one, whatever their mix, also where
// the results overwrite the arguments.
TEST(Sines, GiveAnArrayTheBitsOfItsElements) {
    std::mt19937_64 random(2);
    std::vector<double> x;
    for (int k = 0; k < 1000; ++k) {
        // The binade runs from -1075 to 1024 and the random integer is below 0x1p53. The products
        // therefore reach from zero and the subnormals up to values that overflow to infinity.
        const int binade = static_cast<int>(random() % 2100) - 1075;
        x.push_back(std::ldexp(static_cast<double>(random() >> 11), binade - 52));
        // Every seventh element becomes an ordinary one, from 0 to 99.4, so that easy and huge
        // arguments stand next to each other in the array.
        if (k % 7 == 0) x.back() = static_cast<double>(k) * 0.1;
    }
    // These come after the loop because it would overwrite them; index 7 is one of the elements
    // that it replaces.
    x[5] = kInfinity;
    x[6] = std::numeric_limits<double>::quiet_NaN();
    x[7] = -0.0;
    using Scalar = double (*)(double);
    using Block = void (*)(std::span<const double>, std::span<double>);
    const std::pair<Scalar, Block> kFunctions[] = {
        {Sine, SinesOf}, {Cosine, CosinesOf}, {Tangent, TangentsOf}};
    for (const auto& [scalar, block] : kFunctions) {
        std::vector<double> out(x.size()), inPlace = x;
        block(x, out);
        block(inPlace, inPlace);
        for (size_t k = 0; k < x.size(); ++k) {
            // Bits also let NaN results be compared, which are unequal to themselves as numbers.
            const uint64_t expected = std::bit_cast<uint64_t>(scalar(x[k]));
            EXPECT_EQ(std::bit_cast<uint64_t>(out[k]), expected) << std::hexfloat << x[k];
            EXPECT_EQ(std::bit_cast<uint64_t>(inPlace[k]), expected) << std::hexfloat << x[k];
        }
    }
}

}  // namespace
