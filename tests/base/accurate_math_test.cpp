/*
 * Checks the standard mathematical functions at run time against values of higher precision, at
 * arguments that are hard to get right.
 */
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Keeps the compiler from working the result out itself.
[[gnu::noipa]] double AtRunTime(double x) { return x; }

// At O2 the compiler can merge both calls on the same argument into one sincos call, which is then
// tested too.
[[gnu::optimize("O2"), gnu::noinline]] double SineMinusCosine(double x) {
    return __builtin_sin(x) - __builtin_cos(x);
}

// The expected values are mpmath's.
TEST(AccurateMath, ReplacesTheToolchainsFunctions) {
    // 1e22 is an exact double, but reducing it takes pi to far more digits than a double holds.
    const double angle = AtRunTime(1e22);
    EXPECT_DOUBLE_EQ(std::sin(angle), -0.8522008497671888);
    EXPECT_DOUBLE_EQ(std::cos(angle), 0.52321478539513895);
    EXPECT_DOUBLE_EQ(std::tan(angle), -1.6287782256068989);
    EXPECT_DOUBLE_EQ(SineMinusCosine(angle), -1.3754156351623277);
    EXPECT_EQ(std::pow(AtRunTime(10), -5), 1e-5);
    EXPECT_DOUBLE_EQ(std::exp(AtRunTime(700)), 1.0142320547350045e+304);
    EXPECT_EQ(std::exp(AtRunTime(-1100)), 0);
    EXPECT_DOUBLE_EQ(std::log(AtRunTime(1 + 0x1p-30)), 9.3132257418179765e-10);
}

}  // namespace
