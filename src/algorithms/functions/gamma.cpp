#include "algorithms/functions/gamma.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "algorithms/functions/method_option.h"
#include "algorithms/functions/series.h"

namespace {

using std::numbers::pi;

constexpr double kSqrtTwoPi = 2.5066282746310007;

// Further left than this, Lanczos' sum loses digits quickly.
constexpr double kLanczosLeftLimit = -2;

struct LanczosSet {
    double shift;
    double constant;
    std::span<const double> coefficients;
};

constexpr double kSixCoefficients[] = {76.18009172947146,    -86.50532032941678,
                                       24.01409824083091,    -1.231739572450155,
                                       0.001208650973866179, -5.395239384953e-06};
constexpr double kFourteenCoefficients[] = {
    57.15623566586292,       -59.59796035547549,     14.136097974741746,     -0.4919138160976202,
    3.399464998481189e-05,   4.652362892704858e-05,  -9.837447530487956e-05, 1.580887032249125e-04,
    -2.1026444172410488e-04, 2.1743961811521265e-04, -1.643181065367639e-04, 8.441822398385275e-05,
    -2.6190838401581408e-05, 3.6899182659531625e-06};

constexpr LanczosSet kSixTerms{5.5, 1.000000000190015, kSixCoefficients};
constexpr LanczosSet kFourteenTerms{671.0 / 128, 0.9999999999999971, kFourteenCoefficients};

double Log(double x) { return std::log(x); }
Complex Log(Complex z) { return LogOfAnySize(z); }

// A finite quotient by a number close to 0, but not 0, leaves the doubles, and a complex one loses
// its digits before that.
bool LeavesTheDoubles(double numerator, double denominator, double quotient) {
    return std::isfinite(numerator) && denominator != 0 && std::isinf(quotient);
}
bool LeavesTheDoubles(Complex numerator, Complex denominator, Complex quotient) {
    if (!IsFinite(numerator)) return false;
    return SquareIsSubnormal(denominator) ||
           (IsFinite(denominator) && denominator != Complex{} && !IsFinite(quotient));
}

template <typename Number>
Number LogOfQuotient(Number numerator, Number denominator) {
    const Number quotient = numerator / denominator;
    if (LeavesTheDoubles(numerator, denominator, quotient)) {
        return Log(numerator) - Log(denominator);
    }
    return Log(quotient);
}

template <typename Number>
Number LanczosLog(const LanczosSet& set, Number z) {
    Number sum{set.constant};
    double j = 0;
    for (const double coefficient : set.coefficients) sum += coefficient / (z + ++j);
    const Number t = z + set.shift;
    return (z + 0.5) * Log(t) - t + LogOfQuotient(kSqrtTwoPi * sum, z);
}

// Further out the logarithm of gamma runs into the hundreds, and its exponential would lose two or
// three digits to the rounding of it. There the sum is taken as a product of powers instead,
// split so that no factor leaves the doubles before the value does.
constexpr double kProductFrom = 10;
constexpr double kProductUpTo = 172;  // Beyond, gamma is infinite or below the doubles.

bool GoesByProduct(double x) {
    return std::fabs(x) >= kProductFrom && std::fabs(x) <= kProductUpTo;
}

// gamma(x) = root * root * rest for an x from 10 on. t^(x + 0.5) is taken as t^(x/2) twice and
// the root of t, as x + 0.5 need not be a double.
struct SplitGamma {
    double root;
    double rest;
};

SplitGamma LanczosProduct(double x) {
    const LanczosSet& set = kFourteenTerms;
    double sum = set.constant;
    double j = 0;
    for (const double coefficient : set.coefficients) sum += coefficient / (x + ++j);
    const double t = x + set.shift;
    const double root = std::pow(t, x / 2);
    return {root, root * std::exp(-t) * (kSqrtTwoPi * sum * std::sqrt(t) / x)};
}

// gamma(x) = -pi / (x sin(pi x) gamma(-x)) for an x of -10 or less: -x is exact, 1 - x need not be.
double ReflectedProduct(double x) {
    const SplitGamma mirrored = LanczosProduct(-x);
    return -pi / (x * SinPi(Complex{x}).re * mirrored.rest) / mirrored.root;
}

double GammaByProduct(double x) {
    if (x < 0) return ReflectedProduct(x);
    const SplitGamma split = LanczosProduct(x);
    return split.rest * split.root;
}

Complex ReflectedLog(Complex z) {
    if (z.im == 0 && z.re == std::floor(z.re)) return {INFINITY};
    return std::log(pi) - LogSinPi(z) - LanczosLog(kFourteenTerms, 1 - z);
}

Complex ComplexGammaStirling(Complex z) {
    constexpr double kSmallestModulus = 5;
    constexpr double kEvenBernoulli[] = {
        0.166666666666667,   -0.03333333333333333, 0.02380952380952381, -0.033333333333333,
        0.07575757575757576, -0.25311355311355,    1.166666666666667,   -7.0921568627451,
        54.971177944862,     -529.1242424242424};
    if (ComplexAbs(z) < kSmallestModulus) return ComplexExp(LanczosLog(kSixTerms, z));

    Complex sum = (z - 0.5) * ComplexLog(z) - z + std::log(kSqrtTwoPi);
    Complex oddPower = z;
    double order = 0;
    for (const double bernoulli : kEvenBernoulli) {
        order += 2;
        sum += bernoulli / (order * (order - 1) * oddPower);
        oddPower *= z * z;
    }
    return ComplexExp(sum);
}

Complex ComplexGammaLanczos7(Complex z) {
    constexpr double kShift = 4.5;
    constexpr double kConstant = 41.624436916439066;
    constexpr double kCoefficients[] = {-51.22424102237478, 11.338755813488977, -0.747732687772388,
                                        0.008782877493061,  -1.899030264e-06,   1.946335e-09};
    Complex divisor{1};
    for (; z.re < 0 && IsFinite(divisor); z.re += 1) divisor *= z;

    Complex sum{kConstant};
    Complex ratio{1};
    double j = 0;
    for (const double coefficient : kCoefficients) {
        ++j;
        ratio *= (z - j) / (z + (j - 1));
        sum += coefficient * ratio;
    }
    const Complex t = z + kShift;
    return ComplexPolarPow(t, z - 0.5) * ComplexExp(-t) * kSqrtTwoPi * sum / divisor;
}

// Near 0 the logarithm of gamma is large, up to 709, and its exponential loses the last digits.
// There gamma is its pole plus a short power series instead.
constexpr double kNearZero = 1e-3;

// gamma(z) - 1/z = -0.577... + 0.989... z - ...: the Taylor coefficients of gamma(1 + z) from the
// second on. Beyond these the terms are below the last digit of 1/z.
constexpr double kRegularPartAtZero[] = {-0.57721566490153286, 0.98905599532797256,
                                         -0.90747907608088629, 0.98172808683440019,
                                         -0.9819950689031452};

double Reciprocal(double x) { return 1 / x; }
Complex Reciprocal(Complex z) {
    return SquareIsSubnormal(z) ? DivideBySubnormalSquare({1}, z) : 1 / z;
}

template <typename Number>
Number GammaNearZero(Number z) {
    return Reciprocal(z) + Polynomial(kRegularPartAtZero, z);
}

bool IsNearZero(Complex z) { return ComplexAbs(z) < kNearZero; }

constexpr int kIncGammaSteps = 100;
constexpr double kIncGammaTolerance = 3e-10;

double IncGammaWeight(double a, double x) {
    constexpr double kLogGammaOfHalf = 0.5723649429247;
    return std::exp(a * std::log(x) - x - (a == 0.5 ? kLogGammaOfHalf : LogGamma(a)));
}

double IncGammaPSeries(double a, double x) {
    if (x <= 0) return 0;
    double term = 1 / a;
    double sum = term;
    for (int n = 1; n <= kIncGammaSteps; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * kIncGammaTolerance) break;
    }
    return sum * IncGammaWeight(a, x);
}

// The continued fraction of 1 - P, by Lentz's method.
double IncGammaQFrac(double a, double x) {
    static constexpr double kTiny = 1e-30;
    const auto nonZero = [](double value) { return std::fabs(value) < kTiny ? kTiny : value; };
    double b = x + 1 - a;
    double c = 1 / kTiny;
    double d = 1 / b;
    double fraction = d;
    for (int i = 1; i <= kIncGammaSteps; ++i) {
        const double numerator = -i * (i - a);
        b += 2;
        d = 1 / nonZero(numerator * d + b);
        c = nonZero(b + numerator / c);
        fraction *= d * c;
        if (std::fabs(d * c - 1) < kIncGammaTolerance) break;
    }
    return fraction * IncGammaWeight(a, x);
}

}  // namespace

double LogGamma(double x) {
    if (SelectedMethod() == SpecialFnMethod::Plain) return LanczosLog(kSixTerms, x);
    return x < 0 ? 0 : LanczosLog(kFourteenTerms, x);
}

double RealGamma(double x) {
    const bool atPole = x <= 0 && x == std::floor(x);
    if (!atPole && GoesByProduct(x) && SelectedMethod() != SpecialFnMethod::Plain) {
        return GammaByProduct(x);
    }
    if (x < 0) return ComplexGamma({x}).re;
    if (x < kNearZero && SelectedMethod() != SpecialFnMethod::Plain) return GammaNearZero(x);
    return std::exp(LogGamma(x));
}

Complex ComplexLogGamma(Complex z) {
    return z.re < kLanczosLeftLimit ? ReflectedLog(z) : LanczosLog(kFourteenTerms, z);
}

Complex ComplexGamma(Complex z) {
    switch (SelectedMethod()) {
        case SpecialFnMethod::Asymptotic: return ComplexGammaStirling(z);
        case SpecialFnMethod::Lanczos7: return ComplexGammaLanczos7(z);
        case SpecialFnMethod::Plain: break;
        case SpecialFnMethod::Default:
            if (IsNearZero(z)) return z.im == 0 ? Complex{GammaNearZero(z.re)} : GammaNearZero(z);
            if (z.re < 0) return ComplexExp(ReflectedLog(z));
            break;
    }
    return ComplexExp(LanczosLog(kFourteenTerms, z));
}

Complex SinPi(Complex z) {
    const double turns = std::round(z.re);
    const Complex sine = ComplexSin(pi * (z - turns));
    return std::fmod(turns, 2) == 0 ? sine : -sine;
}

Complex LogSinPi(Complex z) {
    constexpr double kOneExponentialFrom = 20;  // The sine's other exponential is lost in rounding.
    if (z.im < 0) return ComplexConj(LogSinPi(ComplexConj(z)));
    if (z.im > kOneExponentialFrom) return {pi * z.im - std::numbers::ln2, pi * (0.5 - z.re)};
    // Taking the integer off first keeps the digits near the zeros.
    const double turns = std::round(z.re);
    return LogOfAnySize(ComplexSin(pi * (z - turns))) - Complex{0, pi * turns};
}

double LogFactorial(int32_t n) { return LogGamma(n + 1.0); }

double Factorial(int32_t n) {
    constexpr int32_t kLastExact = 18;
    if (n < 0 || n > kLastExact) return std::exp(LogFactorial(n));
    double product = 1;
    for (int factor = 2; factor <= n; ++factor) product *= factor;
    return product;
}

double LogBinomial(int32_t n, int32_t k) {
    if (k < 0 || n < k) return -INFINITY;
    return LogFactorial(n) - (LogFactorial(n - k) + LogFactorial(k));
}

double BinomialCoef(int32_t n, int32_t k) { return std::exp(LogBinomial(n, k)); }

double BinomialProduct(int32_t n, int32_t k) {
    if (k < 0 || n < k) return 0;
    double numerator = 1;
    double denominator = 1;
    for (int32_t i = 0; i < std::min(k, n - k) && std::isfinite(denominator); ++i) {
        numerator *= n - i;
        denominator *= i + 1;
    }
    return numerator / denominator;
}

double IncGammaP(double a, double x) {
    if (x == INFINITY) return 1;
    return x < a + 1 ? IncGammaPSeries(a, x) : 1 - IncGammaQFrac(a, x);
}
