/*
 * Evaluates a modular form or a related function picked by a string. ModularF packs its parameters
 * into a Request, strips a trailing q or Q, and then tries three things in turn: the Eisenstein
 * series for E or G with a number, the table of coefficients, and the list of name patterns. The
 * first two end in AtReducedArgument, which moves tau, evaluates the form at its nome and undoes
 * the move; the evaluators in the list get the Request as it is.
 */
#include "algorithms/functions/modular/modular_by_name.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "algorithms/functions/gamma.h"
#include "algorithms/functions/modular/lattice_sums.h"
#include "algorithms/functions/modular/mock_theta.h"
#include "algorithms/functions/modular/modular_forms.h"
#include "algorithms/functions/name_number.h"
#include "algorithms/functions/q_series.h"
#include "algorithms/functions/series.h"
#include "algorithms/functions/zeta.h"
#include "base/ascii.h"
#include "base/flags.h"

namespace {

enum class Option : int32_t {
    ArgumentIsNome = 0x80,
    NoReduction = 0x100,
    UseTable = 0x200,
    Lambert = 0x400,
};

struct Request {
    Complex argument;
    Complex tau;  // Differs from the argument when the name says that this is the nome.
    bool zeroBelowAxis;
    int32_t v;
    int32_t n;
    int32_t options;  // The column sum and "Test" read it as a plain number.

    bool Has(Option option) const { return Flags<Option>::FromBits(options).Has(option); }

    int TermCount() const {
        constexpr int kMostTerms = 20000, kDefaultTerms = 200;
        return TermLimit(n, kMostTerms, kDefaultTerms);
    }

    // Bits 10 to 13 as a number from 0 to 15. The lowest of them is also Lambert, but only ByTable
    // reads the count and only ByEisensteinSeries the flag. Options of 0xE00 are UseTable with 3
    // coefficients dropped.
    size_t DroppedCoefficients() const {
        constexpr int kShift = 10, kMask = 15;
        return options >> kShift & kMask;
    }
};

// Evaluates a form that is given as a function of q, at the reduced argument.
Complex AtReducedArgument(const Request& request, int weight, const auto& formOfNome) {
    if (request.Has(Option::ArgumentIsNome)) return formOfNome(request.argument);
    if (request.zeroBelowAxis && request.tau.im < 0) return {};
    const Reduce reach = request.Has(Option::NoReduction) ? Reduce::Not : Reduce::ToHeightOfHalf;
    // Even with Reduce::Not, a tau below the axis is mirrored here and Restore conjugates the
    // value, so |q| does not exceed 1.
    const ReducedTau reduced = ReduceTau(request.tau, weight, reach);
    return reduced.Restore(formOfNome(NomeOf(reduced.tau)));
}

Complex ByEisensteinSeries(const Request& request, bool normalised, int weight) {
    const bool lambert = request.Has(Option::Lambert);
    const auto series = lambert ? EisensteinSeries::Lambert : EisensteinSeries::DivisorSums;
    return AtReducedArgument(request, weight, [&](Complex q) {
        const Complex tail = EisensteinTail(weight, q, request.TermCount(), series).value;
        const double constant = normalised ? 1 : 2 * ZetaInt(weight);
        // E4 leaves here as 1 + 240 * tail. G4 does so only with Lambert; with divisor sums it
        // goes on to 2 zeta(4) + 2 (2 pi)^4 / 3! * tail, which is the same number.
        if (normalised || lambert) return constant * (1 + EisensteinCoefficient(weight) * tail);
        // Unlike the coefficient of Ek, this one exists for odd weights too.
        const Complex power = RealPower({0, 2 * std::numbers::pi}, weight);
        return constant + 2 * power / Factorial(weight - 1) * tail;
    });
}

// factor * (coefficients[0] q^firstPower + ...)
struct ModularForm {
    std::string name;
    int weight;
    int firstPower;
    std::span<const double> coefficients;
    double factor;
};

// Multiples share the coefficients of the form they come from. The spans point into the inner
// vectors of expansions_, whose buffers stay put when the outer vector grows, but a copy of the
// table would still point into the original.
class FormTable {
public:
    // The order matters, as AddMultiple looks up its base by name: G4 and G6 must be there before
    // g2 and g3, and j before J.
    FormTable() {
        for (const Expansion& expansion : kExpansions) AddEisenstein(expansion);
        AddMultiple("g2", "G4", kG2PerG4);
        AddMultiple("g3", "G6", kG3PerG6);
        forms_.push_back({"j", 0, -1, KleinJCoefficients(), 1});
        AddMultiple("J", "j", 1 / kJOfSquareLattice);
        forms_.push_back({"A", 2, 0, MockThetaACoefficients(), 1});
    }

    const ModularForm* Find(std::string_view name) const {
        const auto form = std::ranges::find(forms_, name, &ModularForm::name);
        return form == forms_.end() ? nullptr : &*form;
    }

private:
    // Ek = 1 + numerator / denominator * (the sum of sigma_(k-1)(n) q^n).
    struct Expansion {
        int weight;
        int length;
        double numerator;
        double denominator;
    };
    static constexpr Expansion kExpansions[] = {
        {2, 47, -24, 1},         {4, 29, 240, 1},       {6, 25, -504, 1},
        {8, 18, 480, 1},         {10, 17, -264, 1},     {12, 17, 65520, 691},
        {14, 16, -24, 1},        {16, 12, 16320, 3617}, {18, 14, -28728, 43867},
        {20, 14, 13200, 174611}, {22, 14, -552, 77683}, {24, 15, 131040, 236364091},
    };

    void AddEisenstein(const Expansion& expansion) {
        const auto& [weight, length, numerator, denominator] = expansion;
        // Starts with one element, the denominator. The coefficients are whole numbers this way,
        // and the factor divides at the end: E12 is stored as 691, 65520, ... with the factor 1 /
        // 691.
        std::vector<double>& coefficients = expansions_.emplace_back(1, denominator);
        for (int n = 1; n < length; ++n)
            coefficients.push_back(numerator * DivisorSigma(weight - 1, n));
        const std::string number = std::to_string(weight);
        forms_.push_back({'E' + number, weight, 0, coefficients, 1 / denominator});
        AddMultiple('G' + number, 'E' + number, 2 * ZetaInt(weight));
    }

    void AddMultiple(const std::string& name, std::string_view of, double factor) {
        // A copy, because push_back may move the element that Find points to. The base must be in
        // the table already, as the pointer is not tested.
        ModularForm form = *Find(of);
        form.name = name;
        form.factor *= factor;
        forms_.push_back(form);
    }

    std::vector<std::vector<double>> expansions_;
    std::vector<ModularForm> forms_;
};

// factor * (coefficients[0] q^firstPower + ...). Near the pole of j, where q is too small to
// square, the factor goes in before the division, so that J keeps its digits a little beyond
// where j leaves the doubles; past them, and at q = 0, the value is j's stand-in times the factor.
Complex PowerSeries(std::span<const double> coefficients, int firstPower, Complex q,
                    double factor) {
    Complex sum;
    for (size_t i = coefficients.size(); i-- > 0;) sum = sum * q + coefficients[i];
    const bool nearPole = firstPower < 0 && (q == Complex{} || SquareIsSubnormal(q));
    if (!nearPole) return factor * (sum * RealPower(q, firstPower));
    const Complex standIn{factor * kJInsteadOfOverflow};
    if (q == Complex{}) return standIn;
    Complex value = factor * sum;
    for (int power = firstPower; power < 0; ++power) value = DivideBySubnormalSquare(value, q);
    return IsFinite(value) ? value : standIn;
}

Complex ByTable(const Request& request, const ModularForm& form) {
    const size_t length = form.coefficients.size();
    // Drops from the high powers. The minimum keeps the unsigned difference from wrapping: 15
    // dropped from the 12 coefficients of E16 leaves an empty span, and the value is 0.
    const auto used =
        form.coefficients.first(length - std::min(length, request.DroppedCoefficients()));
    return AtReducedArgument(request, form.weight, [&](Complex q) {
        return PowerSeries(used, form.firstPower, q, form.factor);
    });
}

// Both sums must be unnormalised and of the same lattice; its scale then cancels, as numerator and
// denominator both have weight 12. For the square lattice g6 is 0 and the result is 1728.
Complex JFromLatticeSums(Complex g4, Complex g6) {
    const Complex cube = RealPower(kG2PerG4 * g4, 3);
    return kJOfSquareLattice * cube / (cube - 27 * RealPower(kG3PerG6 * g6, 2));
}

Complex Mock(const Request& r) { return MockTheta(r.v, NomeOf(r.tau), r.TermCount()); }
Complex SquareSum(const Request& r) { return SquareLatticeSum(r.tau, r.v, r.n); }
Complex ColumnSum(const Request& r) { return ColumnLatticeSum(r.tau, r.v, r.n, r.options); }

Complex JBySquareSums(const Request& r) {
    return JFromLatticeSums(SquareLatticeSum(r.tau, 4, r.n), SquareLatticeSum(r.tau, 6, r.n));
}

Complex JByColumnSums(const Request& r) {
    // j does not change under whole shifts or -1 / tau, so one of each may lift a low point: 2.1 +
    // 0.2i becomes 0.1 + 0.2i and then -2 + 4i.
    Complex tau = r.tau - std::round(r.tau.re);
    if (std::fabs(tau.im) < 0.5) tau = -1 / tau;
    return JFromLatticeSums(ColumnLatticeSum(tau, 4, r.n, r.options),
                            ColumnLatticeSum(tau, 6, r.n, r.options));
}

// Sixteen coefficients need |q| well below e^-pi: at a height of 0.5 the terms after them still
// count in the fifth digit, so tau goes all the way into the fundamental domain, where j, of weight
// 0, has the same value.
Complex JByShortSeries(const Request& r) {
    constexpr size_t kCoefficients = 16;
    const ReducedTau reduced = ReduceTau(r.tau, 0, Reduce::ToFundamentalDomain);
    return reduced.Restore(
        PowerSeries(KleinJCoefficients().first(kCoefficients), -1, NomeOf(reduced.tau), 1));
}

Complex Sigma(const Request& r) { return {DivisorSigma(r.v, r.n)}; }

Complex TestFactorials(const Request& r) {
    constexpr double (*kBinomials[])(int32_t, int32_t) = {LogBinomial, BinomialCoef,
                                                          BinomialProduct};
    if (r.options == 0) return {LogFactorial(r.v)};
    // Options 1, 2 and 3 choose a function and larger values give 0. ModularF has turned negative
    // options into 0, so the index cannot fall below 0.
    return {r.options <= std::ssize(kBinomials) ? kBinomials[r.options - 1](r.v, r.n) : 0};
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

// The first match counts.
constexpr struct {
    bool (*matches)(std::string_view name, std::string_view text);
    std::string_view text;
    Complex (*evaluate)(const Request&);
} kMethods[] = {
    {StartsWithNoCase, "Mock", Mock},
    {StartsWith, "g", SquareSum},
    {StartsWithNoCase, "Eisenstei2", SquareSum},
    {StartsWith, "G", ColumnSum},
    {StartsWithNoCase, "Eisenstein", ColumnSum},
    {StartsWithNoCase, "ja", JBySquareSums},
    {StartsWithNoCase, "jb", JByColumnSums},
    {StartsWithNoCase, "Es", JByShortSeries},
    {StartsWithNoCase, "j", JByShortSeries},
    {EqualsNoCase, "Sigma", Sigma},
    {EqualsNoCase, "Test", TestFactorials},
};

}  // namespace

Complex ModularF(Complex argument, std::string_view name, int32_t v, int32_t n, int32_t options) {
    if (!std::isfinite(argument.re)) return argument;
    // zeroBelowAxis is read before the suffix goes, and only a small q sets it: AtReducedArgument
    // then gives 0 for a nome with |q| > 1, unless ArgumentIsNome is set. With a capital Q it
    // mirrors tau instead.
    Request request{argument, argument, name.ends_with('q'), v, n, std::max(options, 0)};
    if (EndsWithNoCase(name, "Q")) {
        name.remove_suffix(1);
        request.tau = TauOfNome(argument);
    }

    if ((name.starts_with('E') || name.starts_with('G')) && !request.Has(Option::UseTable)) {
        if (std::string_view digits = name.substr(1); StartsWithDigit(digits)) {
            return ByEisensteinSeries(request, name[0] == 'E', TakeNumber(digits));
        }
    }
    static const FormTable table;
    // An exact match, case included, so "j" and "g2" never reach the patterns "j" and "g". With
    // UseTable, G26 is not found here and ends in ColumnSum, while E26 matches nothing and gives
    // back the argument.
    if (const ModularForm* form = table.Find(name)) return ByTable(request, *form);
    // "ja" and "jb" have to stand ahead of "j" in the list, which would otherwise take them.
    for (const auto& method : kMethods) {
        if (method.matches(name, method.text)) return method.evaluate(request);
    }
    return argument;
}
