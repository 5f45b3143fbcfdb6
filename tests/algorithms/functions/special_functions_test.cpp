/*
 * Checks gamma, error, zeta, theta and modular functions against values.txt, in which each line
 * names an entry point, a function, a tolerance, the expected value and the arguments.
 * ForEachValue parses a line into a Line and finds the adapter in kEntries, which turns the
 * generic arguments into those of the real function. The same lines serve a second time as
 * starting points for extreme arguments. The method is chosen by the global g_SpecialFnOption, so
 * tests that change it use the fixture that puts it back.
 */
#include <array>
#include <fstream>
#include <map>
#include <sstream>

#include "algorithms/functions/erf.h"
#include "algorithms/functions/gamma.h"
#include "algorithms/functions/method_option.h"
#include "algorithms/functions/modular/half_periods.h"
#include "algorithms/functions/modular/modular_by_name.h"
#include "algorithms/functions/modular/theta.h"
#include "algorithms/functions/named_functions.h"
#include "algorithms/functions/zeta.h"
#include "base/numbers/convert.h"
#include "close_to.h"

namespace {

// One layout serves all entry points: arguments that a line leaves out stay 0, and integer
// parameters travel as the real part of a complex number.
struct Line {
    std::string name;
    std::array<Complex, 5> z{};

    int Int(int k) const { return RoundToInt(z[k].re); }
};

using Entry = Complex (*)(const Line&);

// The keys are the first words of the lines in values.txt. A new entry needs an adapter here,
// because the lookup throws on an unknown key.
const std::map<std::string, Entry> kEntries = {
    {"Gamma", [](const Line& l) { return Complex{RealGamma(l.z[0].re)}; }},
    {"ComplexGamma", [](const Line& l) { return ComplexGamma(l.z[0]); }},
    {"ComplexLogGamma", [](const Line& l) { return ComplexLogGamma(l.z[0]); }},
    {"LogGamma", [](const Line& l) { return Complex{LogGamma(l.z[0].re)}; }},
    {"Erf", [](const Line& l) { return Complex{Erf(l.z[0].re)}; }},
    {"Erfi", [](const Line& l) { return Complex{Erfi(l.z[0].re)}; }},
    {"Erff", [](const Line& l) { return Complex{Erff(l.z[0].re, l.Int(1))}; }},
    {"ZetaFn", [](const Line& l) { return ZetaFn(l.z[0], l.Int(1)); }},
    {"ZetaFnReal", [](const Line& l) { return Complex{ZetaFn(l.z[0], l.Int(1)).re}; }},
    {"ZetaInt", [](const Line& l) { return Complex{ZetaInt(l.Int(0))}; }},
    {"ThetaFn", [](const Line& l) { return ThetaFn(l.z[0], l.z[1], l.name, l.Int(2), l.Int(3)); }},
    {"ModularF",
     [](const Line& l) { return ModularF(l.z[0], l.name, l.Int(1), l.Int(2), l.Int(3)); }},
    {"Fn",
     [](const Line& l) {
         return EvalNamedFn(l.name, l.z[0], l.z[1], {l.z[2], l.Int(3), l.Int(4)}).value;
     }},
};

// Calls `visit` with the text, entry point, arguments, expected value and tolerance of each line.
void ForEachValue(const auto& visit) {
    std::ifstream file("values.txt");
    // The name is relative, so the test has to run in the directory that holds the file.
    ASSERT_TRUE(file);
    for (std::string text; std::getline(file, text);) {
        std::istringstream fields(text);
        std::string entry;
        Line line;
        double tolerance;
        Complex expected;
        // These five fields are required, and a line without them ends the reading with a failure.
        // The arguments after them may stop early, since a failed read leaves the remaining zeros
        // in place.
        ASSERT_TRUE(fields >> entry >> line.name >> tolerance >> expected.re >> expected.im);
        for (Complex& z : line.z) fields >> z.re >> z.im;
        visit(text, kEntries.at(entry), line, expected, tolerance);
    }
}

class SpecialFunctions : public testing::Test {
    // The option is global and would otherwise carry over into the next test; the loops below
    // leave it at 4.
    void TearDown() override { g_SpecialFnOption = 0; }
};

TEST_F(SpecialFunctions, AgreeWithMpmath) {
    ForEachValue([](auto& text, Entry entry, const Line& line, Complex expected, double tolerance) {
        EXPECT_TRUE(CloseTo(entry(line), expected, tolerance)) << text;
    });
}

// The sanitizers and the time-out are the judges.
TEST_F(SpecialFunctions, SurviveAnyArgument) {
    ForEachValue([](auto&, Entry entry, Line line, Complex, double) {
        for (const double wild : {0.0, -2147483648.0, -1e300, double{INFINITY}, double{NAN}}) {
            // Starting again from the original line keeps it to one wild argument at a time. Many
            // adapters round z[1] to an integer, so its wild values also test that conversion.
            Line changed = line;
            changed.z[0] = {wild, wild};
            entry(changed);
            changed = line;
            changed.z[1] = {wild};
            entry(changed);
        }
    });
    for (g_SpecialFnOption = 1; g_SpecialFnOption <= 3; ++g_SpecialFnOption) {
        ComplexGamma({-1e300});
        ZetaFn({0.5, 1e300});
    }
    // The number in the name is larger than an int can hold.
    ModularF({0, 1}, "G99999999999");
    BinomialProduct(INT32_MAX, INT32_MAX / 2);
}

TEST_F(SpecialFunctions, PolesAndLimits) {
    for (const double pole : {0, -1, -41}) EXPECT_FALSE(std::isfinite(RealGamma(pole)));
    EXPECT_EQ(LogGamma(-1), 0);
    // 18! is below 2^53, so a double holds it exactly and equality may be asked for.
    EXPECT_EQ(Factorial(18), 6402373705728000);
    EXPECT_EQ(Erf(0), 0);
    EXPECT_EQ(Erf(-1e200), -1);
    // Erfi is the inverse of Erf: it goes to infinity at 1 and -1 and has no value beyond them.
    EXPECT_EQ(Erfi(1), INFINITY);
    EXPECT_EQ(Erfi(-1), -INFINITY);
    EXPECT_TRUE(std::isnan(Erfi(1.5)));
    // The pole of zeta at 1 gives a finite 1e100, unlike the poles of gamma above.
    EXPECT_EQ(ZetaFn({1}), Complex{1e100});
    EXPECT_EQ(ZetaFn({}), Complex{-0.5});
    EXPECT_EQ(ZetaFn({-2}), Complex{});
    // A part beyond the doubles is an infinity of its sign; the other part keeps its digits.
    const Complex beyond = ZetaFn({-259, -3.3607});
    EXPECT_EQ(beyond.re, INFINITY);
    // The value is close to the largest double, so the ratio is compared with 1 to get a relative
    // tolerance.
    EXPECT_NEAR(beyond.im / -5.1686264576927631e307, 1, 1e-12);  // From mpmath.
    EXPECT_EQ(EvalNamedFn("EllipticIntegralK", {1}).value.re, INFINITY);
    // Where j exceeds the doubles, it is the value that it has at q = 0.
    for (const Complex q : {Complex{}, Complex{1e-320}}) {
        EXPECT_EQ(EvalNamedFn("jQ", q).value, Complex{1e300});
        EXPECT_EQ(ModularF(q, "jQ"), Complex{1e300});
    }
    // |j| grows like exp(2 pi Im z): at 115 that is exp(722.6), beyond the largest double, about
    // exp(709.8).
    EXPECT_EQ(EvalNamedFn("j", {0.1, 115}).value, Complex{1e300});
    for (const char* name : {"j", "Es"}) EXPECT_EQ(ModularF({0.1, 115}, name), Complex{1e300});
    EXPECT_TRUE(CloseTo(EvalNamedFn("J", {0.1, 120}).value, {1e300 / 1728}));
    EXPECT_FALSE(IsFinite(EvalNamedFn("EllipticTheta3", {}, {1}).value));
    EXPECT_FALSE(IsFinite(EvalNamedFn("WP", {2, 3}, {0, 1}).value));
    EXPECT_FALSE(IsFinite(EvalNamedFn("jd", {0, -1}).value));
    // At |q| > 1 the series diverges. The same name gives a value that is not finite here, but 0
    // through ModularF.
    EXPECT_FALSE(IsFinite(EvalNamedFn("E4q", {2}).value));
    EXPECT_EQ(ModularF({2}, "E4q"), Complex{});
}

TEST_F(SpecialFunctions, OtherMethodsComeCloseToTheDefault) {
    const Complex points[] = {{2.5, 1}, {7, -3}, {-1.5, 0.5}};
    for (const Complex z : points) {
        g_SpecialFnOption = 0;
        const Complex expected = ComplexGamma(z);
        for (g_SpecialFnOption = 1; g_SpecialFnOption <= 3; ++g_SpecialFnOption) {
            EXPECT_TRUE(CloseTo(ComplexGamma(z), expected, 1e-7)) << g_SpecialFnOption;
        }
    }
    g_SpecialFnOption = 3;
    EXPECT_NEAR(LogGamma(30.5), std::lgamma(30.5), 2e-10);
    // The lower bound proves that the option takes effect: if the default method had run, the
    // difference would be too small.
    EXPECT_GT(std::fabs(LogGamma(30.5) - std::lgamma(30.5)), 1e-12);

    // From mpmath; without the remainder term the equation is off by about t^(-1/4).
    g_SpecialFnOption = 1;
    // 1000^(-1/4) is about 0.18, hence the wide tolerance of 0.25.
    EXPECT_TRUE(CloseTo(ZetaFn({0.5, 1000}), {0.3563343671943961, 0.9319978312329937}, 0.25));
}

TEST_F(SpecialFunctions, ReportTheWorkOfTheReduction) {
    // 2.5 + 0.25i goes by way of -0.5 + 0.25i and 1.6 + 0.8i to 0.5 + i or its twin -0.5 + i.
    EXPECT_EQ(EvalNamedFn("jdr", {2.5, 0.25}).value.im, 2);
    EXPECT_EQ(EvalNamedFn("jdR", {2.75, 2}).value, (Complex{0, 2.9}));
    // 0.5i needs one inversion, -1 / 0.5i = 2i, to reach the fundamental region.
    EXPECT_EQ(EvalNamedFn("E4dr", {0, 0.5}, {}, {.seriesWord = 3}).value, (Complex{2, 1}));
}

TEST(HalfPeriods, GiveBackTheirInvariantsInEveryQuadrantAndAtAnySize) {
    // The lattice degenerates where g2^3 = 27 g3^2, for instance at g2 = 3 and g3 = 1. The values
    // 2.99 and 3.01 come close to that from both sides without meeting it.
    const Complex values[] = {{0},     {1e-13},  {1e-5},  {1},     {-1},
                              {2.99},  {3.01},   {0, 1},  {0, -2}, {1, 1},
                              {-3, 1}, {-1, -2}, {2, -5}, {-40},   {1000, 1}};
    for (const double scale : {1e-8, 1.0, 1e8}) {
        for (const Complex g2 : values) {
            for (const Complex g3 : values) {
                // With both invariants 0 there is no lattice and so no period to find.
                if (g2 == Complex{} && g3 == Complex{}) continue;
                // Multiplying g2 by s^4 and g3 by s^6 divides the periods by s. Multiplying the
                // periods by s afterwards must therefore give back the unscaled invariants.
                const Periods half =
                    WeierstrassHalfPeriods({g2 * std::pow(scale, 4), g3 * std::pow(scale, 6)});
                EXPECT_GE(half.first.re, 0);
                const Invariants back =
                    InvariantsFromPeriods({half.first * scale, half.second * scale});
                // g2 goes with the fourth power of the lattice's inverse size, g3 with the sixth.
                const double unit = std::max(std::sqrt(ComplexAbs(g2)), std::cbrt(ComplexAbs(g3)));
                const double error = ComplexAbs(back.g2 - g2) / std::pow(unit, 2) +
                                     ComplexAbs(back.g3 - g3) / std::pow(unit, 3);
                EXPECT_LT(error, 1e-12)
                    << scale << ": " << g2.re << " " << g2.im << ", " << g3.re << " " << g3.im;
            }
        }
    }
}

}  // namespace
