/*
 * Sums a q-series by carrying one running term: TermRatio gives the quotient of neighbouring terms
 * for the chosen order, and MockTheta multiplies it in and adds the result, so no term is computed
 * from scratch.
 */
#include "algorithms/functions/modular/mock_theta.h"

#include "algorithms/functions/series.h"

namespace {

constexpr int kThirdOrder = 3;
constexpr int kTenthOrder = 10;

// Term i divided by the one before it; the first term itself for i = 0.
Complex TermRatio(int order, Complex q, int i) {
    const auto power = [q](int exponent) { return RealPower(q, exponent); };
    if (order == kTenthOrder) return power(i) / (1 - power(2 * i + 1));
    if (order == kThirdOrder) {
        return i == 0 ? Complex{1} : power(2 * i - 1) / RealPower(1 + power(i), 2);
    }
    const Complex ratio = power(2 * i + 1) / RealPower(1 - power(2 * i + 1), 2);
    return i == 0 ? ratio : ratio * (1 + power(2 * i - 1));
}

}  // namespace

Complex MockTheta(int order, Complex q, int lastTerm) {
    constexpr double kSmallestTerm = 1e-20;
    Complex sum;
    Complex term{1};
    // The size test sees the term added last, so the first one below the limit is still in the
    // sum. A NaN term fails the comparison and ends the loop too, and a negative lastTerm gives 0.
    for (int i = 0; i <= lastTerm && ComplexAbs(term) >= kSmallestTerm; ++i) {
        term *= TermRatio(order, q, i);
        sum += term;
    }
    return sum;
}

std::span<const double> MockThetaACoefficients() {
    static constexpr double kCoefficients[] = {
        0,     1,     2,     3,     5,     8,     11,    16,    23,    31,   43,   58,
        76,    101,   132,   170,   219,   280,   354,   447,   562,   699,  869,  1076,
        1323,  1625,  1987,  2418,  2937,  3556,  4289,  5162,  6196,  7413, 8853, 10547,
        12530, 14860, 17586, 20763, 24474, 28792, 33802, 39624, 46368, 54163};
    return kCoefficients;
}
