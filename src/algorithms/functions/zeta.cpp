#include "algorithms/functions/zeta.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "algorithms/functions/gamma.h"
#include "algorithms/functions/method_option.h"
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
    if (IsBelow(s, kHit)) return {-0.5};
    if (s.re < 0) {
        if (IsBelow({std::fmod(s.re, 2), s.im}, kHit)) return {};
        return ZetaChi(s) * ZetaFn(1 - s, termLimit);
    }
    if (WantsApproximateEquation(s)) return ZetaByApproximateEquation(s);
    const Complex eta =
        s.re >= kAlternatingFrom ? EtaByAlternatingSeries(s) : EtaByBinomialSeries(s, termLimit);
    return eta / (1 - InversePower(2, s - 1));
}

Complex ZetaChi(Complex s) {
    constexpr double kLargestExponent = 709;
    if (s.re > 0.5) return 1 / ZetaChi(1 - s);
    const Complex logOfPowers = s * std::numbers::ln2 + (s - 1) * std::log(pi);
    if (pi * std::fabs(s.im) > kLargestExponent) {
        return ComplexExp(logOfPowers + ComplexLogGamma(1 - s) + LogSinPi(s / 2));
    }
    return ComplexGamma(1 - s) * ComplexSin(pi / 2 * s) * ComplexExp(logOfPowers);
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
