#include "algorithms/functions/elliptic_integral.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double kHalfPi = std::numbers::pi / 2;

// The terms circle round the origin. Averaging the partial sums over one full turn, from one entry
// into the first quadrant to the next, cancels most of their growth.
Complex AveragedSeries(Complex k) {
    constexpr int kTerms = 200;
    constexpr int kEarliestStart = 80;
    constexpr int kEarliestEnd = 100;

    const Complex logOfSquare = 2 * ComplexLog(k);
    double root = 1;  // C(2n, n) / 4^n
    Complex sum, total;
    int averaged = 0;
    bool wasPositive = true;
    for (int n = 0; n < kTerms; ++n) {
        const Complex term = root * root * ComplexExp(n * logOfSquare);
        root *= (n + 0.5) / (n + 1);
        sum += term;

        bool entersQuadrant = false;
        if (n >= kEarliestEnd || (n >= kEarliestStart && averaged == 0)) {
            const bool positive = term.re >= 0 && term.im >= 0;
            entersQuadrant = !std::exchange(wasPositive, positive) && positive;
        }
        if (entersQuadrant && n >= kEarliestEnd) break;
        if (entersQuadrant || averaged > 0) {
            total += sum;
            ++averaged;
        }
    }
    return averaged > 1 ? total / averaged : sum;
}

Complex ArithmeticGeometricMean(Complex a, Complex b) {
    constexpr int kMostSteps = 40;
    constexpr double kAgreement = 1e-9;  // The next mean then has twice the digits.
    for (int i = 0; i < kMostSteps && ComplexAbs(a - b) > kAgreement * ComplexAbs(a); ++i) {
        b = ComplexSqrt(std::exchange(a, (a + b) / 2) * b);
    }
    return (a + b) / 2;
}

}  // namespace

Complex EllipticK(Complex k) {
    if (ComplexNorm(k) > 1) return kHalfPi * AveragedSeries(k);
    const Complex complement = (1 - k) * (1 + k);
    if (complement == Complex{}) return {INFINITY};
    return kHalfPi / ArithmeticGeometricMean({1}, ComplexSqrt(complement));
}
