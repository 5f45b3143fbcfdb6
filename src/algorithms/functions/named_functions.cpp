/*
 * Evaluates a special function chosen by its name at run time. EvalNamedFn strips a leading "#",
 * walks a constant table until a row's text and tail test both fit, and passes that row's function
 * a Request holding the arguments and the rest of the name. That rest can still carry an index, a
 * weight or suffix letters, which the row's function parses itself. The functions here mostly
 * translate: they settle what a, b and x1 mean for the chosen name, then call the numeric
 * routines. A name that fits no row goes to ModularF. Nothing is kept between calls.
 */
#include "algorithms/functions/named_functions.h"

#include <numbers>
#include <utility>

#include "algorithms/functions/elliptic_integral.h"
#include "algorithms/functions/gamma.h"
#include "algorithms/functions/modular/half_periods.h"
#include "algorithms/functions/modular/modular_by_name.h"
#include "algorithms/functions/modular/modular_forms.h"
#include "algorithms/functions/modular/theta.h"
#include "algorithms/functions/modular/weierstrass.h"
#include "algorithms/functions/name_number.h"
#include "algorithms/functions/q_series.h"
#include "algorithms/functions/series.h"
#include "algorithms/functions/zeta.h"
#include "algorithms/hn/small_integers.h"
#include "base/ascii.h"
#include "base/numbers/convert.h"

namespace {

// The base comes first in aggregate initialisation, so EvalNamedFn can fill a Request with {args,
// a, b, tail}. The tail is a view into the caller's name and is valid only as long as that text.
struct Request : FnExtraArguments {
    Complex a;
    Complex b;
    std::string_view tail;  // What follows the part of the name that selected the function.

    // A limit outside 1 to 200 is replaced, not clamped: 200 is taken as it is, while 201 or 0
    // gives kDefaultSeriesTerms.
    int TermCount() const {
        constexpr int kMostTerms = 200;
        return TermLimit(seriesWord, kMostTerms, kDefaultSeriesTerms);
    }
};

// Only the real part counts; an imaginary part is dropped silently.
int32_t Rounded32(Complex z) { return RoundWrap32(z.re); }

// Theta functions.

// The number behind "Theta" is either Jacobi's index or a pair of characteristics (01, 10, 11).
// Both are brought to the pair read as a binary number, and that has room for two flags.
constexpr int32_t kCharacteristicMask = 0x0F;
// The flags lie above the mask, so they can be combined with an index without changing the table
// entry it selects.
constexpr int32_t kTakesNome = 0x10;
// Matters for Theta::One alone: the characteristics 11 denote the negative of Jacobi's first theta
// function.
constexpr int32_t kJacobisSign = 0x20;
// Indexed by the characteristics as two binary digits: 00, 01, 10, 11.
constexpr Theta kByCharacteristic[] = {Theta::Three, Theta::Four, Theta::Two, Theta::One};

// Only 1 is ambiguous, hence the flag: "01" gives code 1 (Theta::Four), while a plain "1" gives 3
// with Jacobi's sign (Theta::One). Jacobi's 2 already equals the code of 10, so it passes through
// the default branch, where 10 becomes 2 and 11 becomes 3. Negative numbers become 0, which is
// Theta::Three.
int32_t ThetaCode(int32_t number, bool leadingZero) {
    constexpr int32_t kDecimalExcess = 8;  // Ten and eleven stand for two and three.
    switch (number) {
        case 1: return leadingZero ? 1 : 3 | kJacobisSign;
        case 3: return 0;
        case 4: return 1;
        default: return number < kDecimalExcess ? std::max(number, 0) : number - kDecimalExcess;
    }
}

// The number alone cannot tell "01" from "1", so the zero is looked for in the text.
int32_t ThetaCodeOf(std::string_view digits) {
    const bool leadingZero = digits.starts_with('0');
    return ThetaCode(TakeNumber(digits), leadingZero);
}

// The meaning of the arguments depends on the code and on which of them are zero. With a nome, a
// is the point and b the nome. Otherwise a nonzero x1 makes b and x1 a pair of periods; without
// it, b is tau, or a is tau and the point is 0 if b is zero too.
FnValue ThetaByCode(const Request& r, int32_t code) {
    const size_t index = code & kCharacteristicMask;
    const Theta which =
        index < std::size(kByCharacteristic) ? kByCharacteristic[index] : Theta::Three;
    const double sign = which == Theta::One && !(code & kJacobisSign) ? -1 : 1;
    // Here z is measured in periods, so it is scaled by pi for JacobiTheta. The nome branch below
    // passes a on unscaled.
    const auto ofTau = [&](Complex z, Complex tau) {
        return sign * JacobiTheta(which, std::numbers::pi * z, ThetaNomeOf(tau), r.TermCount());
    };
    if (code & kTakesNome) return {sign * JacobiTheta(which, r.a, r.b, r.TermCount())};
    // Dividing by b brings the lattice to the periods 1 and x1 / b; the factor b^(-1/2) accounts
    // for that change of scale.
    if (r.x1 != Complex{}) return {ofTau(r.a / r.b, r.x1 / r.b) * RealPower(r.b, -0.5)};
    return {r.b == Complex{} ? ofTau({}, r.a) : ofTau(r.a, r.b)};
}

FnValue ThetaOfTau(const Request& r) { return ThetaByCode(r, ThetaCodeOf(r.tail)); }

FnValue ThetaOfNome(const Request& r) {
    // An index in the name wins over x1. A number in x1 has no leading zero to show, so 1 there
    // means Jacobi's first function, and the characteristics 01 have to be asked for as 4 or in
    // the name.
    const int32_t code = r.tail.empty() ? ThetaCode(Rounded32(r.x1), false) : ThetaCodeOf(r.tail);
    return ThetaByCode(r, code | kTakesNome);
}

// Modular forms.

// The letters at the end of a form's name.
struct Suffix {
    // "Q" sets takesNome, "d" sets upperHalfOnly and "q" sets both. A second letter counts as a
    // report only behind one of these, so "Dr" asks for nothing.
    explicit Suffix(std::string_view text)
        : takesNome(text.starts_with('Q') || text.starts_with('q')),
          upperHalfOnly(text.starts_with('d') || text.starts_with('q')),
          report((takesNome || upperHalfOnly) && text.size() > 1 ? text[1] : '\0') {}

    // The initialiser of report reads both flags, so they must stay declared before it.
    bool takesNome;
    bool upperHalfOnly;
    char report;  // "r" or "R" asks for the work done in place of the value.
};

// The real part is the number of terms summed, the imaginary part the number of inversions.
Complex WorkDone(const SeriesSum& sum, const ReducedTau& reduced) {
    return {static_cast<double>(sum.terms), static_cast<double>(reduced.inversions)};
}

// With a nonzero b and no nome, a and b are periods and tau is b / a. A form of weight k then
// scales with a^-k: for weight 4, a = 2 and b = 2i, tau is i and the sum is multiplied by 1/16.
// The factor turns the normalised series into G, g2 or g3.
FnValue Eisenstein(const Request& r, int weight, double factor, const Suffix& suffix) {
    const bool ofLattice = !suffix.takesNome && r.b != Complex{};
    const Complex tau = suffix.takesNome ? TauOfNome(r.a) : ofLattice ? r.b / r.a : r.a;
    // tookPeriods is set before the early return, so the caller learns of it even when the value
    // is NaN.
    FnValue result{.value = kComplexNaN, .tookPeriods = ofLattice};
    if (suffix.upperHalfOnly && tau.im < 0) return result;

    const ReducedTau reduced = ReduceTau(tau, weight, Reduce::ToFundamentalDomain);
    const SeriesSum sum = EisensteinE(weight, reduced, r.TermCount());
    result.value = factor * (ofLattice ? sum.value * RealPower(r.a, -weight) : sum.value);
    if (ToLower(suffix.report) == 'r') result.value = WorkDone(sum, reduced);
    return result;
}

// Moves the tail past the digits, leaving the suffix. Callers do this in a statement of its own,
// because the order in which function arguments are evaluated is unspecified. The mask keeps the
// weight within 0 to 4095.
int TakeWeight(std::string_view& tail) {
    constexpr int32_t kWeightMask = 0xFFF;
    return TakeNumber(tail) & kWeightMask;
}

FnValue SeriesE(const Request& r) {
    std::string_view tail = r.tail;
    const int weight = TakeWeight(tail);
    return Eisenstein(r, weight, 1, Suffix(tail));
}

FnValue SeriesG(const Request& r) {
    std::string_view tail = r.tail;
    const int weight = TakeWeight(tail);
    return Eisenstein(r, weight, 2 * ZetaInt(weight), Suffix(tail));
}

// For "g", 2 and 3 name the invariants, which come from the series of weight 4 and 6. Other
// numbers are weights, and SeriesG parses them again from the untouched r.tail.
FnValue InvariantOrSeriesG(const Request& r) {
    std::string_view tail = r.tail;
    switch (TakeWeight(tail)) {
        case 2: return Eisenstein(r, 4, kG2PerG4 * 2 * ZetaInt(4), Suffix(tail));
        case 3: return Eisenstein(r, 6, kG3PerG6 * 2 * ZetaInt(6), Suffix(tail));
        default: return SeriesG(r);
    }
}

// Unlike in Eisenstein, b is ignored and the case of the report letter matters: "r" gives the work
// done, "R" describes the reduction and returns before any series is summed.
FnValue Klein(const Request& r, double divisor) {
    constexpr double kSideMark = 0.1;
    const Suffix suffix(r.tail);
    const Complex tau = suffix.takesNome ? TauOfNome(r.a) : r.a;
    if (suffix.upperHalfOnly && tau.im < 0) return {kComplexNaN};

    const ReducedTau reduced = ReduceTau(tau, 0, Reduce::ToFundamentalDomain);
    if (suffix.report == 'R') {
        // The mark packs the side of the reduced tau into the fraction: a shift of 3 is reported
        // as 3.1 when the real part is not negative, and as 2.9 when it is.
        const double side = reduced.tau.re >= 0 ? kSideMark : -kSideMark;
        return {{static_cast<double>(reduced.inversions), reduced.shift + side}};
    }
    const SeriesSum sum = KleinJ(reduced, divisor);
    return {suffix.report == 'r' ? WorkDone(sum, reduced) : sum.value};
}

FnValue SmallJ(const Request& r) { return Klein(r, 1); }
FnValue CapitalJ(const Request& r) { return Klein(r, kJOfSquareLattice); }

// Weierstrass functions: b and x1 describe the lattice in one of these ways.

Periods ByPeriods(const Request& r) {
    return r.x1 == Complex{} ? Periods{{1}, r.b} : Periods{r.b, r.x1};
}

// With x1 zero the half-periods are 1 and b, so the lattice has the periods 2 and 2b.
Periods ByHalfPeriods(const Request& r) { return Doubled(ByPeriods(r)); }
// Here b is g2 and x1 is g3.
Periods ByInvariants(const Request& r) { return Doubled(WeierstrassHalfPeriods({r.b, r.x1})); }

template <Complex (*function)(Complex, const Periods&), Periods (*lattice)(const Request&)>
FnValue OnLattice(const Request& r) {
    return {function(r.a, lattice(r))};
}

FnValue BothHalfPeriods(const Request& r) {
    const auto [first, second] = WeierstrassHalfPeriods({r.a, r.b});
    return {.pair = {{first, second}}};
}

// A positive number in the name wins over x1. Only 2 selects the second half-period; any other
// number gives the first.
FnValue OneHalfPeriod(const Request& r) {
    std::string_view tail = r.tail;
    const int32_t number = TakeNumber(tail);
    const auto [first, second] = WeierstrassHalfPeriods({r.a, r.b});
    return {(number > 0 ? number : Rounded32(r.x1)) == 2 ? second : first};
}

FnValue BothInvariants(const Request& r) {
    const auto [g2, g3] = InvariantsFromPeriods({r.a, r.b});
    return {.value = g2, .pair = {{g2, g3}}};
}

FnValue NegatedCoordinates(const Request& r) {
    const auto [first, second] = CoordinatesOf(r.a, WeierstrassHalfPeriods({r.b, r.x1}));
    return {{-first, -second}};
}

FnValue ExperimentLatticeSum(const Request& r) {
    constexpr int kLargestReach = 1000, kDefaultReach = 20;
    return {
        WeierstrassPByLatticeSum(r.a, r.b, TermLimit(r.seriesWord, kLargestReach, kDefaultReach))};
}

// b and x1 are half-periods, and seriesWord holds the steps to skip, not a term limit. ReducePoint
// gets the periods in exchanged order, which spans the same lattice; the series gets them in the
// original order.
FnValue ExperimentLaurent(const Request& r) {
    const Periods periods = Doubled({r.b, r.x1});
    const auto skip = Flags<SkipStep>::FromBits(r.seriesWord);
    return {WeierstrassPNearZero(ReducePoint(r.a, {periods.second, periods.first}, skip), periods)};
}

FnValue ExperimentReduced(const Request& r) {
    const Periods periods{{1}, r.b};
    const auto skip = Flags<SkipStep>::FromBits(r.seriesWord);
    return {WeierstrassPByThetas(ReducePoint(r.a, periods, skip), periods)};
}

FnValue ExperimentUnreduced(const Request& r) {
    return {WeierstrassPByThetas(r.a, Doubled({r.b, r.x1}))};
}

// b and x1 are invariants here, whereas ExperimentUnreduced takes half-periods.
FnValue ExperimentEstimate(const Request& r) {
    return {WeierstrassPByThetas(r.a, Doubled(HalfPeriodEstimate({r.b, r.x1})))};
}

FnValue ExperimentQuotient(const Request& r) { return {SquaredThetaQuotient(r.a, {{1}, r.b})}; }

// The rest.

FnValue Pochhammer(const Request& r) { return {QPochhammer(r.a, r.b, Rounded32(r.x1))}; }
FnValue IntegralK(const Request& r) { return {EllipticK(r.a)}; }
FnValue Nothing(const Request&) { return {}; }

// Passes a and b in that order, so for "Sigma" a is the exponent and b the number: 1 and 6 give 1
// + 6 + 2 + 3 = 12.
template <auto function>
FnValue OfIntegers(const Request& r) {
    return {{static_cast<double>(function(Rounded32(r.a), Rounded32(r.b)))}};
}

FnValue GcdWithCofactors(const Request& r) {
    const auto [gcd, x, y] = IntExtGcd(Rounded32(r.a), Rounded32(r.b));
    return {.value = {static_cast<double>(gcd)}, .cofactors = {{x, y}}};
}

// What may follow the text of a table row.
bool Ends(std::string_view tail) { return tail.empty(); }
bool Anything(std::string_view) { return true; }
// Looks at the first character only, which lets "01", "10" and "11" through. "Theta5" fits no row
// and ends up in ModularF.
bool ThetaIndex(std::string_view tail) {
    return tail.empty() || (tail[0] >= '0' && tail[0] <= '4');
}
bool KleinSuffix(std::string_view tail) { return tail.empty() || tail.find_first_of("qQdD") == 0; }

enum class Case { Ignored, Matters };

// One row of the table. Case has to matter where two names differ in nothing else, as "G" and "g"
// or "j" and "J" do. Where a text occurs twice, the row with the stricter tail test must stand
// first: "WeierstrassHalfPeriods" with Anything would otherwise hide the one with Ends.
struct NamedFunction {
    std::string_view text;
    Case letterCase;
    bool (*accepts)(std::string_view tail);
    FnValue (*evaluate)(const Request&);

    // The tail is cut off only once the prefix has matched; for a shorter name substr would throw.
    bool Matches(std::string_view name) const {
        return (letterCase == Case::Matters ? name.starts_with(text)
                                            : StartsWithNoCase(name, text)) &&
               accepts(name.substr(text.size()));
    }
};

// The first match counts.
constexpr NamedFunction kFunctions[] = {
    {"Theta", Case::Ignored, ThetaIndex, ThetaOfTau},
    {"EllipticTheta", Case::Ignored, Anything, ThetaOfNome},
    {"QPochhammer", Case::Ignored, Anything, Pochhammer},
    {"Binomial", Case::Ignored, Ends, OfIntegers<BinomialCoef>},
    {"KleinInvariantJ", Case::Ignored, Ends, CapitalJ},
    {"WP", Case::Ignored, Ends, OnLattice<WeierstrassP, ByPeriods>},
    {"WPi", Case::Ignored, Ends, OnLattice<WeierstrassP, ByInvariants>},
    {"WeierstrassP", Case::Ignored, Ends, OnLattice<WeierstrassP, ByInvariants>},
    {"WPh", Case::Ignored, Ends, OnLattice<WeierstrassP, ByHalfPeriods>},
    {"WPD", Case::Ignored, Ends, OnLattice<WeierstrassPPrime, ByPeriods>},
    {"WPDi", Case::Ignored, Ends, OnLattice<WeierstrassPPrime, ByInvariants>},
    {"WeierstrassPPrime", Case::Ignored, Ends, OnLattice<WeierstrassPPrime, ByInvariants>},
    {"WPDh", Case::Ignored, Ends, OnLattice<WeierstrassPPrime, ByHalfPeriods>},
    {"WeierstrassP1", Case::Matters, Ends, ExperimentLatticeSum},
    {"WeierstrassP2", Case::Matters, Ends, ExperimentLaurent},
    {"WeierstrassP3", Case::Matters, Ends, ExperimentReduced},
    {"WeierstrassP4", Case::Matters, Ends, ExperimentUnreduced},
    {"WeierstrassP5", Case::Matters, Ends, ExperimentEstimate},
    {"WeierstrassP6", Case::Matters, Ends, ExperimentQuotient},
    {"Gitter", Case::Matters, Ends, NegatedCoordinates},
    {"WeierstrassHalfPeriods", Case::Ignored, Ends, BothHalfPeriods},
    {"WeierstrassHalfPeriods", Case::Ignored, Anything, OneHalfPeriod},
    {"WeierstrassInvariants", Case::Matters, Ends, BothInvariants},
    {"E", Case::Matters, StartsWithDigit, SeriesE},
    {"G", Case::Matters, StartsWithDigit, SeriesG},
    {"g", Case::Matters, StartsWithDigit, InvariantOrSeriesG},
    {"j", Case::Matters, KleinSuffix, SmallJ},
    {"J", Case::Matters, KleinSuffix, CapitalJ},
    {"EllipticIntegralK", Case::Ignored, Ends, IntegralK},
    {"Sigma", Case::Ignored, Ends, OfIntegers<DivisorSigma>},
    {"GCD", Case::Ignored, Ends, OfIntegers<IntGcd>},
    {"EGcd", Case::Ignored, Ends, GcdWithCofactors},
    {"InvM", Case::Ignored, Ends, OfIntegers<IntModInverse>},
    {"NOP", Case::Ignored, Ends, Nothing},
};

}  // namespace

// The exchange happens before the lookup, so it also applies to ModularF; x1 stays where it is.
// Only one "#" is removed.
FnValue EvalNamedFn(std::string_view name, Complex a, Complex b, const FnExtraArguments& args) {
    if (name.starts_with('#')) {
        name.remove_prefix(1);
        std::swap(a, b);
    }
    for (const NamedFunction& function : kFunctions) {
        if (function.Matches(name)) {
            return function.evaluate({args, a, b, name.substr(function.text.size())});
        }
    }
    return {ModularF(a, name, Rounded32(b), Rounded32(args.x1), args.modularOptions)};
}
