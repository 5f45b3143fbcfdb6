/*
 * Checks the complex elementary functions and their real counterparts in three ways: against
 * std::complex at one ordinary point, at exact values on branch cuts and zeros, and against tables
 * of high-precision values at extreme arguments. The first kind uses CloseTo, which measures the
 * error against the size of the whole number. The tables use PartsClose, which judges the real and
 * the imaginary part separately, because a tiny part could be entirely wrong and still pass
 * CloseTo.
 */
#include "algorithms/functions/complex.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "close_to.h"

namespace {

using std::numbers::pi;
using Std = std::complex<double>;

TEST(Complex, AgreesWithTheStandardLibraryInTheFirstQuadrant) {
    // Both parts are positive, which keeps the point off the branch cuts. Elsewhere the choice of
    // branch can differ from the standard one, as the ComplexAcosh case with a negative real part
    // further down shows.
    const Std z{0.7, 1.3};
    const struct {
        Complex (*function)(Complex);
        Std expected;
    } cases[] = {
        {ComplexExp, exp(z)},        {ComplexLog, log(z)},          {ComplexLog10, log10(z)},
        {ComplexSqrt, sqrt(z)},      {ComplexSin, sin(z)},          {ComplexCos, cos(z)},
        {ComplexTan, tan(z)},        {ComplexCot, 1. / tan(z)},     {ComplexSinh, sinh(z)},
        {ComplexCosh, cosh(z)},      {ComplexTanh, tanh(z)},        {ComplexCoth, 1. / tanh(z)},
        {ComplexAsin, asin(z)},      {ComplexAcos, acos(z)},        {ComplexAtan, atan(z)},
        {ComplexAcot, atan(1. / z)}, {ComplexAsinh, asinh(z)},      {ComplexAcosh, acosh(z)},
        {ComplexAtanh, atanh(z)},    {ComplexAcoth, atanh(1. / z)},
    };
    for (const auto& [function, expected] : cases) {
        EXPECT_TRUE(CloseTo(function({z.real(), z.imag()}), {expected.real(), expected.imag()}));
    }
}

TEST(Complex, CutsAndZeros) {
    // The logarithm of 0 is a finite -1e300, not an infinity.
    EXPECT_EQ(ComplexLog({}), (Complex{-1e300, 0}));
    // A zero imaginary part counts as the upper side of the cut whatever its sign; only a truly
    // negative one, however small, gives -pi.
    EXPECT_EQ(ComplexLog({-1, -0.0}), (Complex{0, pi}));
    EXPECT_EQ(ComplexLog({-1, -1e-300}), (Complex{0, -pi}));
    EXPECT_EQ(ComplexSqrt({}), Complex{});
    // On the cut the imaginary part is positive, while std::acos gives the negative one for -2 +
    // 0i.
    EXPECT_TRUE(CloseTo(ComplexAcos({-2}), {pi, std::acosh(2.0)}));
}

TEST(Complex, Powers) {
    // (3 + 4i)^2 = 9 - 16 + 24i, and the result has to be exact.
    EXPECT_EQ(ComplexPow({3, 4}, {2}), (Complex{-7, 24}));
    EXPECT_EQ(ComplexPolarPow({0.1, 0.3}, {1}), (Complex{0.1, 0.3}));
    // 0 to the power 0 is 1, but 0 to any other power tested here is 0, even an imaginary one.
    EXPECT_EQ(ComplexPolarPow({}, {}), Complex{1});
    EXPECT_EQ(ComplexPolarPow({}, {0, 3}), Complex{});
    // i^i = exp(i * i * pi / 2) = exp(-pi / 2), a real number.
    EXPECT_TRUE(CloseTo(ComplexPolarPow({0, 1}, {0, 1}), {std::exp(-pi / 2)}));
    // Unlike in ComplexLog, the sign of a zero imaginary part counts here: -4 - 0i lies below the
    // cut, so its root is -2i and not 2i.
    EXPECT_TRUE(CloseTo(ComplexPolarPow({-4, -0.0}, {0.5}), {0, -2}));
}

TEST(Complex, RealCounterparts) {
    // The plain form log(x + sqrt(x^2 + 1)) fails here: 1e16 + 1 rounds to 1e16, the sum becomes 0
    // and its logarithm infinite.
    EXPECT_NEAR(RealAsinh(-1e8), -std::log(2e8), 1e-14);
    EXPECT_NEAR(RealAcosh(std::cosh(2.0)), 2, 1e-14);
    EXPECT_NEAR(RealAtanh(std::tanh(0.5)), 0.5, 1e-14);
    EXPECT_NEAR(RealAcoth(RealCoth(0.5)), 0.5, 1e-14);
    EXPECT_NEAR(RealAcot(RealCot(0.5)), 0.5, 1e-14);
    // The real function keeps the sign of a zero argument, whereas ComplexAcot at 0 is expected to
    // give +pi / 2.
    EXPECT_EQ(RealAcot(-0.0), -pi / 2);
}

// Each part within a relative 1e-15 of its own size, so that a tiny part counts as much as a large
// one; below the normal numbers the tolerance stays that of the smallest normal number.
testing::AssertionResult PartsClose(double actual, double expected) {
    // For an expected 0 or a subnormal value the permitted error is 1e-15 * 2.2e-308, a few steps
    // of the smallest subnormal.
    const double scale = std::max(std::fabs(expected), std::numeric_limits<double>::min());
    // A NaN makes this comparison false and so fails, as does an infinity, even if one is
    // expected.
    if (std::fabs(actual - expected) <= 1e-15 * scale) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not " << expected;
}

// ComplexAbs returns a real number; this wrapper gives it the signature that the table needs.
Complex Abs(Complex z) { return {ComplexAbs(z)}; }

// Far from the origin, near it, and where the textbook forms cancel. The expected values are those
// of the defining formulas, evaluated by mpmath with 800 digits.
TEST(Complex, KeepTheirDigitsFarOutAndNearZero) {
    // Each group defeats a plain formula. For asin at 1e200 + 1e200i the squared modulus 2e400
    // overflows, though the result is only about ln(2|z|) = 461.56. For cot at 1e-200 + 2e-200i
    // the result is nearly 1/z = (1 - 2i) / 5 * 1e200, but the denominator 5e-400 of the direct
    // division underflows to 0. For atan at -1e16 + 1e16i the imaginary part 5e-17 would vanish if
    // it were computed beside the real one.
    const struct {
        Complex (*function)(Complex);
        Complex z;
        Complex expected;
    } cases[] = {
        {ComplexAtan, {-1e+16, 1e+16}, {-1.5707963267948966, 5e-17}},
        {ComplexAtan, {1e+16, -1e+16}, {1.5707963267948966, -5e-17}},
        {ComplexAtan, {1e+200, 1e+200}, {1.5707963267948966, 5e-201}},
        {ComplexAtanh, {1e+16, -1e+16}, {5e-17, -1.5707963267948966}},
        {ComplexAtanh, {1e+16, 0}, {1e-16, 1.5707963267948966}},
        {ComplexAtanh, {1e-10, 1e-10}, {1e-10, 1e-10}},
        {ComplexAcot, {1e10, 1}, {1e-10, -1e-20}},
        {ComplexAcot, {1e+200, -1e+200}, {5e-201, 5e-201}},
        {ComplexAcoth, {1e-200, 1e-200}, {1e-200, -1.5707963267948966}},
        {ComplexAsin, {-1.3e9, 9e8}, {-0.9652516631899266, 21.874558383443436}},
        {ComplexAsin, {-1e9, 0}, {-1.5707963267948966, 21.416413017506358}},
        {ComplexAsin, {1e+200, 1e+200}, {0.7853981633974483, 461.55673936964905}},
        {ComplexAcos, {1e+200, -1e+200}, {-0.7853981633974483, -461.55673936964905}},
        {ComplexAsinh, {-1e+200, 1e+200}, {-461.55673936964905, 0.7853981633974483}},
        {ComplexAsinh, {-1e+16, -1}, {-37.534508668464674, -1e-16}},
        // The root of z^2 - 1 gives the negative of the principal value here.
        {ComplexAcosh, {-1e+200, 1e+200}, {-461.55673936964905, -2.356194490192345}},
        {ComplexAcosh, {-1e9, 0}, {-21.416413017506358, pi}},
        {ComplexTan, {1, 400}, {0, 1}},
        {ComplexTan, {1, 356}, {1.10170378793868e-309, 1}},
        {ComplexCot, {1, -400}, {0, 1}},
        {ComplexTanh, {400, 1}, {1, 0}},
        {ComplexTanh, {-356.5, 0.5}, {-1, 3.7506241361688e-310}},
        {ComplexCoth, {-400, 1}, {-1, 0}},
        // Small arguments keep their small parts.
        {ComplexAsin, {0, 1e-20}, {0, 1e-20}},
        {ComplexAsin, {3e-09, -4e-09}, {3e-09, -4e-09}},
        {ComplexAsin, {-2e-200, 5e-201}, {-2e-200, 5e-201}},
        {ComplexAsin, {0.05, -1e-30}, {0.050020856805770016, -1.0012523486435179e-30}},
        {ComplexAsinh, {1e-20, 0}, {1e-20, 0}},
        {ComplexAsinh, {-4e-09, 3e-09}, {-4e-09, 3e-09}},
        {ComplexAsinh, {1e-30, 0.07}, {1.0024590406736422e-30, 0.07005729308805025}},
        // The square of the modulus overflows or underflows.
        {ComplexSqrt, {1e+300, 1e+300}, {1.09868411346781e+150, 4.550898605622274e+149}},
        {ComplexSqrt, {-1e+300, -1e-300}, {0, -1e+150}},
        {ComplexSqrt, {3e-320, -1e-310}, {7.071067812926113e-156, -7.071067810804816e-156}},
        {ComplexSqrt, {-4e-200, 0}, {0, 2e-100}},
        {Abs, {1e+300, -1e+300}, {1.4142135623730952e+300, 0}},
        {Abs, {3e-170, 4e-170}, {5e-170, 0}},
        {ComplexLog, {-1e+300, 1e+300}, {691.1221014884936, 2.356194490192345}},
        {ComplexLog, {1e-200, 1e-200}, {-460.17044500852916, 0.7853981633974483}},
        {ComplexLog, {5e-324, 0}, {-744.4400719213812, 0}},
        {ComplexCot, {1e-200, 2e-200}, {2e+199, -4e+199}},
        {ComplexCoth, {-3e-180, 1e-180}, {-3e+179, -1e+179}},
        // cos 2x + cosh 2y cancels beside the axes, or 2x overflows.
        {ComplexTan, {1.5707963267948966, 1e-10}, {6123.233995734469, 9999999999.99625}},
        {ComplexTan, {-4.712388980384689, -3e-08}, {-1.1909727106358075, -33333333.333333302}},
        {ComplexTan, {1e+308, 1}, {-0.18575539897523266, 0.8335580973023862}},
        {ComplexTanh, {1e-10, 1.5707963267948966}, {9999999999.99625, 6123.233995734469}},
        {ComplexTanh, {-3e-08, 4.712388980384689}, {-33333333.333333302, 1.1909727106358075}},
        {ComplexAcot, {0, 0}, {1.5707963267948966, 0}},
        {ComplexAcoth, {0, 0}, {0, 1.5707963267948966}},
    };
    for (const auto& [function, z, expected] : cases) {
        const Complex actual = function(z);
        EXPECT_TRUE(PartsClose(actual.re, expected.re)) << z.re << " + " << z.im << "i";
        EXPECT_TRUE(PartsClose(actual.im, expected.im)) << z.re << " + " << z.im << "i";
    }
}

// Expected values from mpmath.
TEST(Complex, RealInverseFunctionsFarOutAndNearZero) {
    // For large x both asinh and acosh are ln(2x), so 1e200 gives the same value twice. The
    // argument 1.0000000000000002 is 1 + 2^-52, the double next to 1, where acosh is about sqrt(2
    // * 2^-52) = 2.1e-8; a logarithm of a sum near 1 would lose nearly all its digits.
    const struct {
        double (*function)(double);
        double x;
        double expected;
    } cases[] = {
        {RealAsinh, 1e+200, 461.2101657793691},
        {RealAsinh, -1e+300, -691.4686750787737},
        {RealAcosh, 1e+200, 461.2101657793691},
        {RealAsinh, 1e-10, 1e-10},
        {RealAsinh, -1e-20, -1e-20},
        {RealAsinh, 0.3, 0.29567304756342244},
        {RealAtanh, 1e-10, 1e-10},
        {RealAtanh, -1e-20, -1e-20},
        {RealAtanh, 0.3, 0.3095196042031117},
        {RealAcoth, 1e+16, 1e-16},
        {RealAcoth, -1e+16, -1e-16},
        {RealAcosh, 1.0000000000000002, 2.1073424255447014e-08},
        {RealAcosh, 1.0005, 0.031621459134200024},
        {RealAcosh, 1.5, 0.9624236501192069},
    };
    for (const auto& [function, x, expected] : cases) {
        EXPECT_TRUE(PartsClose(function(x), expected)) << x;
    }
}

}  // namespace
