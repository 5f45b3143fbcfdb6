#include "algorithms/functions/complex.h"

#include <complex>
#include <numbers>

#include "close_to.h"

namespace {

using std::numbers::pi;
using Std = std::complex<double>;

TEST(Complex, AgreesWithTheStandardLibraryInTheFirstQuadrant) {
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
    EXPECT_EQ(ComplexLog({}), (Complex{-1e300, 0}));
    EXPECT_EQ(ComplexLog({-1, -0.0}), (Complex{0, pi}));
    EXPECT_EQ(ComplexLog({-1, -1e-300}), (Complex{0, -pi}));
    EXPECT_EQ(ComplexSqrt({}), Complex{});
    EXPECT_TRUE(CloseTo(ComplexAcos({-2}), {pi, std::acosh(2.0)}));
}

TEST(Complex, Powers) {
    EXPECT_EQ(ComplexPow({3, 4}, {2}), (Complex{-7, 24}));
    EXPECT_EQ(ComplexPolarPow({0.1, 0.3}, {1}), (Complex{0.1, 0.3}));
    EXPECT_EQ(ComplexPolarPow({}, {}), Complex{1});
    EXPECT_EQ(ComplexPolarPow({}, {0, 3}), Complex{});
    EXPECT_TRUE(CloseTo(ComplexPolarPow({0, 1}, {0, 1}), {std::exp(-pi / 2)}));
    EXPECT_TRUE(CloseTo(ComplexPolarPow({-4, -0.0}, {0.5}), {0, -2}));
}

TEST(Complex, RealCounterparts) {
    EXPECT_NEAR(RealAsinh(-1e8), -std::log(2e8), 1e-14);
    EXPECT_NEAR(RealAcosh(std::cosh(2.0)), 2, 1e-14);
    EXPECT_NEAR(RealAtanh(std::tanh(0.5)), 0.5, 1e-14);
    EXPECT_NEAR(RealAcoth(RealCoth(0.5)), 0.5, 1e-14);
    EXPECT_NEAR(RealAcot(RealCot(0.5)), 0.5, 1e-14);
    EXPECT_EQ(RealAcot(-0.0), -pi / 2);
}

}  // namespace
