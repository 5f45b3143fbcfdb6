#include "algorithms/functions/zeta.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "algorithms/functions/gamma.h"
#include "algorithms/functions/method_option.h"
#include "algorithms/functions/series.h"
#include "base/numbers/convert.h"

namespace {

using std::numbers::pi;

constexpr double kValueAtPole = 1e100;
constexpr double kAlternatingFrom = 6;  // The real part from which the plain series is quick.

bool IsBelow(Complex z, double limit) { return std::fabs(z.re) < limit && std::fabs(z.im) < limit; }

Complex InversePower(double n, Complex s) { return ComplexExp(-std::log(n) * s); }

// eta(s) = 1 - 2^-s + 3^-s - ...
Complex EtaByAlternatingSeries(Complex s) {
    constexpr double kSmallestTerm = 5e-15;
    const int terms = TruncToInt(std::pow(kSmallestTerm, -1 / s.re));
    Complex sum{1};
    for (int j = 2; j <= terms; ++j) sum += (j % 2 ? 1 : -1) * InversePower(j, s);
    return sum;
}

// Hasse's series: step i adds the first i + 1 terms of eta with the weights C(i, j) / 2^(i + 1).
class HasseSeries {
public:
    explicit HasseSeries(Complex s) : s_(s) {}

    Complex NextStep() {
        const size_t i = terms_.size();
        terms_.push_back((i % 2 ? -1 : 1) * InversePower(i + 1.0, s_));
        weights_.push_back(i == 0 ? 1 : 0);
        Complex step;
        for (size_t j = i + 1; j-- > 0;) {
            weights_[j] = (weights_[j] + (j > 0 ? weights_[j - 1] : 0)) / 2;
            step += weights_[j] * terms_[j];
        }
        return step;
    }

private:
    Complex s_;
    std::vector<Complex> terms_;
    std::vector<double> weights_;
};

Complex EtaByBinomialSeries(Complex s, int termLimit) {
    constexpr int kFewestSteps = 8, kMostSteps = 999, kDefaultSteps = 220;
    constexpr int kStepsPerCheck = 10;
    constexpr int kLongSeries = 140;
    constexpr double kSettled = 1e-13;
    // A long series that nears its end settles for less.
    constexpr struct {
        int after;
        int stepsLeft;
        double tolerance;
    } kLateExits[] = {{200, 20, 1e-4}, {kLongSeries, 80, 1e-6}};

    int last = termLimit >= kFewestSteps && termLimit <= kMostSteps ? termLimit : kDefaultSteps;
    HasseSeries series(s);
    Complex sum, checked;
    for (int i = 0; i <= last; ++i) {
        sum += series.NextStep();
        if ((i + 1) % kStepsPerCheck != 0) continue;
        const Complex change = sum - checked;
        checked = sum;
        for (const auto& [after, stepsLeft, tolerance] : kLateExits) {
            if (i > after && i > last - stepsLeft && IsBelow(change, tolerance)) return sum;
        }
        if (last > kLongSeries && IsBelow(change, kSettled)) last = i + 2;
    }
    return sum;
}

// Enough for 16 digits, as each is at most a quarter of the one before.
constexpr size_t kCorrections = 30;

// B(2k) / (2k)! for k = 1, 2, ..., from zeta(2k) = (-1)^(k+1) B(2k) (2 pi)^(2k) / (2 (2k)!).
const std::array<double, kCorrections>& EvenBernoulliOverFactorial() {
    static const auto values = [] {
        std::array<double, kCorrections> table;
        double power = 1;
        for (size_t i = 0; i < table.size(); ++i) {
            power /= 4 * pi * pi;
            table[i] = (i % 2 ? -2 : 2) * ZetaInt(2 * static_cast<int32_t>(i + 1)) * power;
        }
        return table;
    }();
    return values;
}

// Euler and Maclaurin's sum: the terms below n, the integral of the rest and its corrections.
// n grows with the height, so that each correction is at most a quarter of the one before.
Complex ZetaByEulerMaclaurin(Complex s) {
    const auto& coefficients = EvenBernoulliOverFactorial();
    const double reach = std::fabs(s.im) + std::fabs(s.re) + 2.0 * kCorrections;
    const double n = std::ceil(reach / pi);
    Complex sum;
    for (double j = 1; j < n; ++j) sum += InversePower(j, s);
    const Complex power = InversePower(n, s);
    sum += n * power / (s - 1) + power / 2;
    Complex rising = s * power / n;  // s (s + 1) ... (s + 2k - 2) / n^(s + 2k - 1)
    double order = 1;
    for (const double coefficient : coefficients) {
        if (!AddTerm(sum, coefficient * rising)) break;
        rising *= (s + order) * (s + (order + 1)) / (n * n);
        order += 2;
    }
    return sum;
}

// Higher up the binomial series stops where it hardly moves for a while, or runs out of steps.
// There its value stands where Euler and Maclaurin's sum confirms it, and that sum replaces it
// where not.
Complex ConfirmedAtHeight(Complex s, Complex series) {
    constexpr double kSafeHeight = 100;
    constexpr double kLargestHeight = 1e6;
    constexpr double kAgreement = 1e-12;
    const double height = std::fabs(s.im);
    if (height <= kSafeHeight || height > kLargestHeight) return series;
    const Complex sum = ZetaByEulerMaclaurin(s);
    return ComplexAbs(series - sum) <= kAgreement * ComplexAbs(sum) ? series : sum;
}

bool WantsApproximateEquation(Complex s) {
    constexpr double kLowestHeight = 45;
    return SelectedMethod() == SpecialFnMethod::Asymptotic && s.re > 0 && s.re < 1 &&
           std::fabs(s.im) > kLowestHeight;
}

Complex ZetaByApproximateEquation(Complex s) {
    // Beyond this many terms the height is such that no phase has a correct digit left.
    constexpr double kMostTerms = 1e7;
    const double terms = std::floor(std::sqrt(std::fabs(s.im) / (2 * pi)));
    if (terms > kMostTerms) return kComplexNaN;
    const Complex chi = ZetaChi(s);
    Complex sum;
    for (int n = 1; n <= terms; ++n) sum += InversePower(n, s) + chi * InversePower(n, 1 - s);
    return sum;
}

// Beside the pole the series above lose digits to 1 - 2^(1 - s), and the pole swamps the rest.
// There zeta(s) = 1/(s - 1) + a0 + a1 (s - 1) + ..., with a_n = (-1)^n gamma_n / n! from Stieltjes'
// constants gamma_n; within the radius, the terms left out are below the last digit.
constexpr double kLaurentRadius = 0.1;
constexpr double kLaurentCoefficients[] = {
    0.57721566490153286,    0.072815845483676725,   -0.0048451815964361592, -0.00034230573671722431,
    9.6890419394470836e-5,  -6.6110318108421892e-6, -3.3162409087527724e-7, 1.0462094584479187e-7,
    -8.7332181002737974e-9, 9.478277782762359e-11};

bool IsBesidePole(Complex s) { return ComplexAbs(s - 1) < kLaurentRadius; }

// zeta(1 + w), with w given exactly.
Complex ZetaBesidePole(Complex w) {
    if (w.im == 0) return {1 / w.re + Polynomial(kLaurentCoefficients, w.re)};
    return 1 / w + Polynomial(kLaurentCoefficients, w);
}

// Left of 0 the functional equation multiplies the rounding of three factors. Within the same
// radius zeta is its Taylor series at 0 instead, whose terms left out are below the last digit.
constexpr double kTaylorAtZero[] = {-0.5,
                                    -0.9189385332046728,
                                    -1.0031782279542925,
                                    -1.0007851944770425,
                                    -0.9998792995005712,
                                    -1.0000019408963206,
                                    -1.000001301146014,
                                    -0.9999998313841736,
                                    -1.000000005764676,
                                    -1.0000000009110166,
                                    -0.9999999998502992,
                                    -1.000000000009407,
                                    -1.0000000000000409,
                                    -0.9999999999999346,
                                    -1.0000000000000064,
                                    -0.9999999999999997,
                                    -1.0,
                                    -1.0};

Complex ZetaBesideZero(Complex s) {
    if (s.im == 0) return {Polynomial(kTaylorAtZero, s.re)};
    return Polynomial(kTaylorAtZero, s);
}

// exp(z), whose parts stay finite wherever they fit, even where its modulus does not.
Complex ExpOfAnySize(Complex z) {
    const double half = std::exp(z.re / 2);
    return {half * std::cos(z.im) * half, half * std::sin(z.im) * half};
}

// sin(pi s / 2). Beside a trivial zero the sine of a rounded pi s / 2 keeps only as many digits as
// its distance from the zero leaves, so there the whole turns come off s / 2 exactly first.
// Further away the plain sine is as good.
Complex SineOfHalfPiS(Complex s) {
    constexpr double kBesideZero = 0.125;  // In turns of s / 2.
    const Complex half = s / 2;
    if (ComplexAbs(half - std::round(half.re)) < kBesideZero) return SinPi(half);
    return ComplexSin(pi / 2 * s);
}

// log chi(s), for a real part of 0.5 or less.
Complex LogOfPowers(Complex s) { return s * std::numbers::ln2 + (s - 1) * std::log(pi); }
Complex LogZetaChi(Complex s) { return LogOfPowers(s) + ComplexLogGamma(1 - s) + LogSinPi(s / 2); }

// Far to the left chi can leave the doubles where its product with zeta(1 - s) does not, or the
// product can leave them in one part only. The sum of the logarithms then gives each part that
// fits.
Complex ByFunctionalEquation(Complex s, int termLimit) {
    const Complex mirrored = ZetaFn(1 - s, termLimit);
    const Complex value = ZetaChi(s) * mirrored;
    if (IsFinite(value) || !IsFinite(s)) return value;
    const Complex large = ExpOfAnySize(LogZetaChi(s) + LogOfAnySize(mirrored));
    return s.im == 0 ? Complex{large.re} : large;
}

// The functional equation with a plain product for the factorial, whatever method gamma is set to.
double ZetaOfNegative(int32_t k) {
    if (k % 2 == 0) return 0;
    double value = ZetaFn({1.0 - k}).re / pi;
    for (int32_t i = 1; i <= -k && std::isfinite(value); ++i) value *= i / (2 * pi);
    return -k % 4 == 1 ? -value : value;
}

double ComputeZetaInt(int32_t k) { return k < 0 ? ZetaOfNegative(k) : ZetaFn({1.0 * k}).re; }

}  // namespace

Complex ZetaFn(Complex s, int termLimit) {
    constexpr double kHit = 1e-14;
    if (IsBelow(s - 1, kHit)) return {kValueAtPole};
    if (IsBesidePole(s)) return ZetaBesidePole(s - 1);
    if (IsBelow(s, kHit)) return {-0.5};
    if (s.re < 0) {
        if (IsBelow({std::fmod(s.re, 2), s.im}, kHit)) return {};
        if (IsBesidePole(1 - s)) return ZetaBesideZero(s);
        return ByFunctionalEquation(s, termLimit);
    }
    if (WantsApproximateEquation(s)) return ZetaByApproximateEquation(s);
    if (s.re >= kAlternatingFrom) return EtaByAlternatingSeries(s) / (1 - InversePower(2, s - 1));
    return ConfirmedAtHeight(s, EtaByBinomialSeries(s, termLimit) / (1 - InversePower(2, s - 1)));
}

Complex ZetaChi(Complex s) {
    constexpr double kLargestExponent = 709;
    if (s.re > 0.5) return 1 / ZetaChi(1 - s);
    const auto byLogarithms = [&] {
        const Complex chi = ComplexExp(LogZetaChi(s));
        return s.im == 0 ? Complex{chi.re} : chi;  // Rather than a rounding error of pi.
    };
    if (pi * std::fabs(s.im) > kLargestExponent) return byLogarithms();
    // Far to the left the gamma function or its product with the sine leaves the doubles.
    const Complex product = ComplexGamma(1 - s) * SineOfHalfPiS(s) * ComplexExp(LogOfPowers(s));
    return IsFinite(product) ? product : byLogarithms();
}

double ZetaInt(int32_t k) {
    constexpr int kReach = 50;
    static const auto table = [] {
        std::array<double, 2 * kReach> values;
        for (int i = -kReach; i < kReach; ++i) values[i + kReach] = ComputeZetaInt(i);
        return values;
    }();
    return k >= -kReach && k < kReach ? table[k + kReach] : ComputeZetaInt(k);
}
