/*
 * Sums theta functions in two ways. JacobiTheta stops by a bound on the next term, relative to the
 * sum so far. ThetaFn picks a series by name and passes it to SumUntilSettled, which compares the
 * sum with itself every few terms against an absolute tolerance. Both use ThetaSeries for theta 1
 * to 4, and its Finish has to follow the summing to add the parts common to all terms.
 */
#include "algorithms/functions/modular/theta.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "algorithms/functions/q_series.h"
#include "algorithms/functions/series.h"
#include "base/ascii.h"

namespace {

using std::numbers::pi;

// The series of one theta function: theta 1 and 2 run over the odd multiples of z, theta 3 and 4
// over the even ones.
class ThetaSeries {
public:
    ThetaSeries(Theta which, Complex z, Complex q) : which_(which), z_(z), q_(q) {}

    // The even series have their k = 0 term, the 1, put in by Finish; starting at 0 would count it
    // again.
    int FirstTerm() const { return IsOdd() ? 0 : 1; }

    Complex Term(int k) const {
        const Complex power = RealPower(q_, Exponent(k));
        if (power == Complex{}) return {};  // Even if the sine overflows.
        const Complex angle = Multiple(k) * z_;
        const Complex term = power * (which_ == Theta::One ? ComplexSin(angle) : ComplexCos(angle));
        const bool alternates = which_ == Theta::One || which_ == Theta::Four;
        return alternates && k % 2 ? -term : term;
    }

    // No smaller than the term, and not 0 by accident as a sine or cosine may be.
    double Bound(int k) const {
        return std::exp(Exponent(k) * ComplexLog(q_).re + Multiple(k) * std::fabs(z_.im));
    }

    Complex Finish(Complex sum) const {
        // The odd series run over q^((k + 1/2)^2) = q^(k (k + 1)) * q^(1/4), so Term leaves out
        // the common root and it is multiplied in once here.
        return IsOdd() ? 2 * RealPower(q_, 0.25) * sum : 1 + 2 * sum;
    }

private:
    bool IsOdd() const { return which_ == Theta::One || which_ == Theta::Two; }
    double Exponent(int k) const { return k * (IsOdd() ? k + 1 : k); }
    double Multiple(int k) const { return IsOdd() ? 2 * k + 1 : 2 * k; }

    Theta which_;
    Complex z_;
    Complex q_;
};

// When ThetaFn looks at how a sum has changed, and how many terms it adds once that is little.
struct StopRule {
    int termsPerCheck;
    int extraTerms;
};

constexpr StopRule kEveryTenth{10, 0};
constexpr StopRule kEveryFifth{5, 4};

struct Accuracy {
    int lastTerm;
    double tolerance;
};

Complex SumUntilSettled(int firstTerm, Accuracy accuracy, StopRule rule, const auto& termAt) {
    Complex sum, checked;
    for (int i = firstTerm; i <= accuracy.lastTerm; ++i) {
        sum += termAt(i);
        if ((i + 1) % rule.termsPerCheck != 0) continue;
        const Complex change = sum - std::exchange(checked, sum);
        // Moves the end of the loop instead of leaving at once. With kEveryFifth, a sum settled at
        // i = 4 runs on to i = 8, just short of the next check at 9; with kEveryTenth it ends
        // here. A NaN change is never below the tolerance, so the sum then runs to the last term.
        if (ComplexAbs(change) < accuracy.tolerance) accuracy.lastTerm = i + rule.extraTerms;
    }
    return sum;
}

Complex SumTheta(const ThetaSeries& series, Accuracy accuracy, StopRule rule) {
    const auto termAt = [&](int k) { return series.Term(k); };
    return series.Finish(SumUntilSettled(series.FirstTerm(), accuracy, rule, termAt));
}

Complex ThetaWithCharacteristics(Complex z, Complex tau, int32_t type, int32_t a,
                                 Accuracy accuracy) {
    const auto termOf = [&](int index) {
        // An odd type moves the index by a half: for type 1, the indices -1 and 0 give -0.5 and
        // 0.5. An odd a turns the sign of the terms with an odd index. Type 1 with a = 0 is thus
        // theta 2, and type 0 with a = 1 is theta 4, both at pi z.
        const double shifted = index + type / 2.0;
        const double sign = (index & a & 1) ? -1 : 1;
        return sign * ComplexExp(pi * TimesI(shifted * shifted * tau + 2 * shifted * z));
    };
    return SumUntilSettled(0, accuracy, kEveryTenth,
                           [&](int i) { return i == 0 ? termOf(0) : termOf(-i) + termOf(i); });
}

}  // namespace

Complex ThetaNomeOf(Complex tau) { return ComplexExp(pi * TimesI(tau)); }

Complex JacobiTheta(Theta which, Complex z, Complex q, int lastTerm) {
    constexpr double kNegligible = 0x1p-56;
    if (ComplexNorm(q) >= 1) return kComplexNaN;
    const ThetaSeries series(which, z, q);
    Complex sum;
    for (int k = series.FirstTerm(); k <= lastTerm; ++k) {
        // The bound is tested and not the term, since a sine or cosine near 0 would end the sum
        // too early. While the sum is still 0, only a bound of 0 can stop the loop.
        if (series.Bound(k) <= kNegligible * std::max(std::fabs(sum.re), std::fabs(sum.im))) break;
        sum += series.Term(k);
    }
    return series.Finish(sum);
}

Complex ThetaFn(Complex z, Complex tau, std::string_view name, int32_t type, int32_t a,
                int32_t count, double precision) {
    constexpr int kMostThetaTerms = 200;
    constexpr Complex kFixedTau{0.0951057, 0.0309017};
    if (StartsWithNoCase(name, "QPoch")) return QPochhammer(z, tau, type);
    // Has to come before the other names are compared, so that they match without the mark and see
    // the swapped arguments.
    if (name.starts_with('!')) {
        name.remove_prefix(1);
        std::swap(z, tau);
    }

    const Accuracy accuracy{TermLimit(count, kMostThetaTerms, kDefaultThetaTerms),
                            ToleranceOf(precision)};
    if (StartsWithNoCase(name, "Th0")) {
        return SumTheta({Theta::Three, {}, ThetaNomeOf(tau)}, accuracy, kEveryTenth);
    }
    if (StartsWithNoCase(name, "Theta")) {
        // The factor pi gives this one the period 1 in z.
        return SumTheta({Theta::Three, pi * z, ThetaNomeOf(tau)}, accuracy, kEveryTenth);
    }
    if (StartsWithNoCase(name, "EllipticTheta")) {
        const Theta which = type >= 1 && type <= 3 ? Theta(type) : Theta::Four;
        // Here tau is already the nome and z is taken without the factor pi, unlike in the two
        // cases above.
        return SumTheta({which, z, tau}, accuracy, kEveryFifth);
    }
    return ThetaWithCharacteristics(z, name.starts_with('$') ? kFixedTau : tau, type, a, accuracy);
}
