/*
 * Sums Eisenstein series, the lattice invariants and j in powers of the nome. EisensteinTail does
 * the summing for the Eisenstein values. EisensteinE and KleinJ expect a tau that the caller has
 * reduced and finish with Restore, whereas LatticeInvariants starts from two periods and reduces
 * their quotient on its own.
 */
#include "algorithms/functions/modular/modular_forms.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "algorithms/functions/q_series.h"
#include "algorithms/functions/series.h"
#include "algorithms/functions/zeta.h"

namespace {

constexpr size_t kJCoefficients = 32;

// q j = E4^3 / ((1 - q)(1 - q^2) ...)^24. Every sum here has positive terms only, so the extended
// format is enough to get the doubles right.
std::array<double, kJCoefficients> ComputeJCoefficients() {
    constexpr int kE4Coefficient = 240;
    constexpr int kEtaPower = 24;
    std::array<long double, kJCoefficients> series{1};
    for (int round = 0; round < 3; ++round) {
        // Downwards, so that series[n - i] still holds its value from before this round. Each
        // round multiplies by E4, and the three leave 3 * 240 = 720 at q.
        for (size_t n = kJCoefficients; n-- > 0;) {
            for (size_t i = 1; i <= n; ++i) {
                series[n] += kE4Coefficient * DivisorSigma(3, i) * series[n - i];
            }
        }
    }
    for (size_t step = 1; step < kJCoefficients; ++step) {
        for (int round = 0; round < kEtaPower; ++round) {
            // Upwards, so that series[n - step] is already updated and one pass divides by 1 -
            // q^step. The 24 passes at step 1 turn the 720 into 744.
            for (size_t n = step; n < kJCoefficients; ++n) series[n] += series[n - step];
        }
    }
    std::array<double, kJCoefficients> coefficients;
    std::ranges::copy(series, coefficients.begin());
    return coefficients;
}

// Gk of a lattice scales as the period to the power -k, so it is found for the periods 1 and
// second / first and then scaled: doubling both periods divides G4 by 16. The first period must
// not be 0.
Complex LatticeG(int weight, Complex first, Complex second) {
    const ReducedTau reduced = ReduceTau(second / first, weight, Reduce::ToFundamentalDomain);
    return 2 * ZetaInt(weight) * EisensteinE(weight, reduced).value * RealPower(first, -weight);
}

}  // namespace

SeriesSum EisensteinTail(int weight, Complex q, int termLimit, EisensteinSeries series) {
    SeriesSum sum;
    Complex power{1};
    while (sum.terms + 1 < termLimit) {
        const int n = ++sum.terms;
        power *= q;
        const Complex term = series == EisensteinSeries::Lambert
                                 ? std::pow(n, weight - 1.0) * power / (1 - power)
                                 : DivisorSigma(weight - 1, n) * power;
        if (!AddTerm(sum.value, term)) break;
    }
    return sum;
}

// Weight 4 gives 2 / (1 / 120) = 240. For odd weights above 1 the zeta value is 0, so there is no
// finite coefficient.
double EisensteinCoefficient(int weight) { return 2 / ZetaInt(1 - weight); }

SeriesSum EisensteinE(int weight, const ReducedTau& reduced, int termLimit) {
    const SeriesSum tail = EisensteinTail(weight, NomeOf(reduced.tau), termLimit);
    return {reduced.Restore(1 + EisensteinCoefficient(weight) * tail.value), tail.terms};
}

Invariants LatticeInvariants(Complex first, Complex second) {
    return {kG2PerG4 * LatticeG(4, first, second), kG3PerG6 * LatticeG(6, first, second)};
}

std::span<const double> KleinJCoefficients() {
    static const auto coefficients = ComputeJCoefficients();
    return coefficients;
}

// The reduction must have been made for weight 0, or Restore would multiply a factor into j.
SeriesSum KleinJ(const ReducedTau& reduced, double divisor) {
    const Complex q = NomeOf(reduced.tau);
    Complex pole = q == Complex{} ? Complex{kJInsteadOfOverflow} : NomeOf(-reduced.tau);
    // Where 1/q exceeds the doubles, j / divisor may still be one: the divisor goes in first.
    double divisorLeft = divisor;
    if (!IsFinite(pole) && SquareIsSubnormal(q)) {
        pole = DivideBySubnormalSquare({1 / divisor}, q);
        if (!IsFinite(pole)) pole = {kJInsteadOfOverflow / divisor};
        divisorLeft = 1;
    }
    SeriesSum sum{pole, 1};
    Complex power{1};
    // Skips the coefficient of 1/q, which is 1 and already in the sum as the pole, so power starts
    // at q^0 with 744.
    for (const double coefficient : KleinJCoefficients().subspan(1)) {
        ++sum.terms;
        if (!AddTerm(sum.value, coefficient * power)) break;
        power *= q;
    }
    return {reduced.Restore(sum.value) / divisorLeft, sum.terms};
}
