/*
 * Converts between tau and its nome, and shifts and inverts tau until it lies high enough for a
 * q-series. ReduceTau records in its result what Restore needs to carry a value back to the
 * original argument.
 */
#include "algorithms/functions/modular/modular_group.h"

#include <cmath>
#include <numbers>

#include "algorithms/functions/series.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

bool IsHighEnough(Complex tau, Reduce reach) {
    // A little less than 1, so that rounding cannot send a point of the circle back and forth.
    constexpr double kUnitNorm = 0.9999999999999;
    return reach == Reduce::ToHeightOfHalf ? tau.im >= 0.5 : ComplexNorm(tau) >= kUnitNorm;
}

}  // namespace

Complex NomeOf(Complex tau) { return ComplexExp(kTwoPi * TimesI(tau)); }

Complex TauOfNome(Complex q) { return TimesI(LogOfAnySize(q)) / -kTwoPi; }

ReducedTau ReduceTau(Complex tau, int weight, Reduce reach) {
    constexpr int kMostInversions = 100;
    ReducedTau reduced{.tau = {tau.re, std::fabs(tau.im)}, .reflected = tau.im < 0};
    if (reach == Reduce::Not || weight == 2) return reduced;
    for (; reduced.inversions < kMostInversions; ++reduced.inversions) {
        if (std::fabs(reduced.tau.re) > 0.5) {
            const double whole = std::round(reduced.tau.re);
            reduced.tau.re -= whole;
            reduced.shift += whole;
        }
        if (IsHighEnough(reduced.tau, reach)) break;
        // The factor needs tau from before the inversion, so these two lines cannot change places.
        // At weight 4, 0.2i gives the factor 0.2^-4 = 625 and moves to 5i.
        reduced.factor *= RealPower(reduced.tau, -weight);
        reduced.tau = -1 / reduced.tau;
    }
    return reduced;
}
