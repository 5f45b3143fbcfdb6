/*
 * Checks the value that Fractal returns for a point against orbits worked out by hand, and the
 * maps behind it against closed forms and hand-made products. Value is the common route: it puts
 * raw flag bits into the settings and makes one call. Smooth supplies the expected fractional step
 * count, and ExpectNear compares points of four components.
 */
#include "algorithms/fractal/fractal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "algorithms/fractal/maps.h"

namespace {

double Value(Complex point, uint32_t flags, FractalSettings settings = {}) {
    settings.flags = Flags<FractalFlag>::FromBits(flags);
    return Fractal(point, settings);
}

// `before` and `reached` are squared moduli, those of the last two steps. The orbit 1, 2, 5 has 4
// and 25: with bailout 2 the two logarithms are equal and the count is exactly 3, with bailout 3
// it is 4 - ln(25/9) / ln(25/4), about 3.44. For an escape on the first step the cases pass 2 as
// `before`.
double Smooth(int step, double before, double reached, double bailout = 2) {
    return step + 1 - std::log(reached / (bailout * bailout)) / std::log(reached / before);
}

// The bound is on the squared distance, so points may lie 1e-12 apart.
void ExpectNear(Point4 actual, Point4 expected) {
    EXPECT_LT(SquaredLength(actual + expected * -1), 1e-24) << actual.x << " " << actual.y;
}

TEST(Fractal, CountsTheStepsOfOrbitsWorkedByHand) {
    // With a negative bailout the count ends when the orbit has come inside the radius 0.5, not
    // when it leaves one.
    const FractalSettings halfInward{.bailout = -0.5};
    const std::pair<double, double> cases[] = {
        {Value({0}, 0), 0},
        {Value({1}, 0), 3},  // 1, 2, 5
        {Value({1}, 0, {.limit = 2}), 0},
        {Value({1}, 0, {.bailout = 3}), Smooth(3, 4, 25, 3)},
        {Value({3}, 0), Smooth(1, 2, 9)},
        {Value({1}, 0x400, {.limit = 10}), 9},
        {Value({1}, 0x400, {.limit = 200000000}), 0},
        {Value({1}, 0, {.power = {7}, .bailout = 3}), Smooth(3, 4, 129 * 129, 3)},
        {Value({1}, 0, {.power = {2.5}, .bailout = 3}),
         Smooth(3, 4, std::pow(1 + std::sqrt(32), 2), 3)},
        {Value({1.25}, 1), Smooth(2, std::pow(1.25, 4), std::pow(1.25, 8))},
        {Value({1.25}, 0x800), Value({1.25}, 1)},
        {Value({3}, 2, {.parameter = {{2}}, .power = {1}}), Smooth(1, 2, 81)},
        {Value({3}, 0x802, {.parameter = {{2}}, .power = {1}}), Smooth(1, 2, 9)},
        {Value({0.9}, 1, halfInward), 3},  // 0.81, 0.66, 0.43
        {Value({0.1}, 1, halfInward), 1},
        {Value({2}, 1, {.limit = 20, .bailout = -0.5}), 0},
        {Value({2}, 1, {.limit = 21, .bailout = -0.5}), 9},  // |z|^2 = 2^1024
        {Value({1}, 1, {.parameter = {{0.1}}, .power = {2.5}, .bailout = -0.5}), 2},
        {Value({1.5}, 5), Smooth(2, 2.25, 5.5 * 5.5)},  // Folded to 0.5, inverted to 2, doubled.
        {Value({1}, 6), 0},
        {Value({1}, 3, {.power = {2.5}}), 0},
        {Value({3}, 99, {.power = {81}}), 0},
        {Value({3}, 101, {.power = {1}}), 0},
    };
    // The index of the case is printed, since the table has no names.
    for (const auto& test : cases) EXPECT_NEAR(test.first, test.second, 1e-12) << &test - cases;
}

TEST(Fractal, HigherDimensionsContainTheComplexPlane) {
    constexpr uint32_t kOrdinaryUnits = 104;
    const Complex point{0.8, 0.55};
    for (const double power : {2, 3, 4, 8}) {
        const double expected = Value(point, 0, {.power = {power}});
        // A point that never escapes would give 0 in every mode and make the comparisons below
        // empty.
        ASSERT_GT(expected, 1);
        for (const uint32_t mode : {3u, 4u, 99u, 100u, kOrdinaryUnits}) {
            EXPECT_NEAR(Value(point, mode, {.power = {power}}), expected, 1e-11) << mode;
        }
    }
    // The fourth component counts for quaternions alone.
    const FractalSettings lifted{.parameter = {.centre = {0, 0, 0, 3}}};
    // The centre's fourth component 3 makes the squared modulus 9 on the first step. Where it does
    // not count, the orbit stays at 0 and the value is 0.
    EXPECT_NEAR(Value({0}, 3, lifted), Smooth(1, 2, 9), 1e-12);
    EXPECT_EQ(Value({0}, 98, lifted), 0);
    EXPECT_EQ(Value({0}, 101, lifted), 0);
}

TEST(Fractal, ColoursInnerPointsByTheirLastValue) {
    const std::pair<uint32_t, double> cases[] = {
        {0x100, 0.5},
        {0x200000, 0.65},
        {0x200100, 0.7},
        {0x300, 0},
        {0x2103, std::sqrt(2) / 2},
        {0x103, 0.5},
        {0x100000, std::atan2(0.8, 0.6) / (2 * M_PI) + 0.5}};
    for (const auto& [flags, expected] : cases) {
        // After the single step z is the point itself, of modulus 1, and 0x100 expects half of
        // that. With 0x2103 the centre's third component 1 counts as well, which gives sqrt(2) /
        // 2.
        const FractalSettings oneStep{.parameter = {.centre = {0, 0, 1, 0}}, .limit = 1};
        EXPECT_NEAR(Value({0.6, 0.8}, flags, oneStep), expected, 1e-15) << flags;
    }
}

TEST(Fractal, RotatesThePointAroundTheCentre) {
    constexpr double kQuarter = M_PI / 2;
    // The offset from the centre is (1, 2, 0, 0), and the first angle turns it into (2, -1, 0, 0).
    // The last case fixes the order: the third angle gives (1, 0, 0, -2), and from there the
    // fourth gives (2, 0, 0, 1).
    const std::pair<std::array<double, 4>, Point4> cases[] = {
        {{}, {2, 4, 30, 40}},
        {{kQuarter}, {3, 1, 30, 40}},
        {{0, kQuarter}, {2, 2, 28, 40}},
        {{0, 0, kQuarter}, {2, 2, 30, 38}},
        {{0, 0, kQuarter, kQuarter}, {3, 2, 30, 41}}};
    for (const auto& [angles, expected] : cases) {
        const FractalSettings settings{.parameter = {.centre = {1, 2, 30, 40}, .angles = angles}};
        // Value returns one number, so the top two bits of the flags choose the component and four
        // calls make up a point.
        const auto component = [&](uint32_t k) { return Value({2, 4}, k << 30 | 255, settings); };
        ExpectNear({component(0), component(1), component(2), component(3)}, expected);
    }
}

TEST(FractalMaps, ClosedFormsAgreeWithTheAngles) {
    for (const Point4 v :
         {Point4{0.5, -0.7, 0.3}, {-0.2, 0.6, -0.8}, {0, 0.9, 0.4}, {1e-90, 1, 0}, {}}) {
        ExpectNear(TriplexSquare(v), TriplexPower(v, 2));
        ExpectNear(TriplexEighthPower(v), TriplexPower(v, 8));
    }
}

TEST(FractalMaps, MultiplyAsDefined) {
    const Point4 a{1, 2, 3}, b{4, 5, 7};
    ExpectNear(QuaternionMul({1, 2, 3, 4}, {5, 6, 7, 8}), {-60, 12, 30, 24});
    ExpectNear(HypercomplexMul(a, b, 0), {-25, -8, 9});
    ExpectNear(HypercomplexMul(a, b, 5), {4, 34, 29});
    ExpectNear(HypercomplexMul(a, b, 150), {-15, -8, 19});
    ExpectNear(CyclicSquare(a), {-11, -5, 2});
    // 3 folds at 1 to -1, -4 folds at -1 to 2, and 0.5 stays; all are then multiplied by 2 * 3 =
    // 6.
    ExpectNear(BoxFold({3, -4, 0.5}, 2, 3, 0.5), {-6, 12, 3});
    // 0.1 lies within the radius 0.5, so it is also divided by 0.5^2: 0.1 * 4 * 2 = 0.8.
    ExpectNear(BoxFold({0.1, 0, 0}, 2, 1, 0.5), {0.8, 0, 0});
}

}  // namespace
