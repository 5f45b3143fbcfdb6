// What the series of the special functions have in common.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>

#include "algorithms/functions/complex.h"

// A macro may choose how many terms a series gets, within limits.
constexpr int TermLimit(int wanted, int highest, int fallback) {
    return wanted >= 1 && wanted <= highest ? wanted : fallback;
}

// Or how many digits it wants.
inline double ToleranceOf(double digits) {
    constexpr double kDefaultTolerance = 1e-10;
    return digits > 0 ? std::pow(10, -digits) : kDefaultTolerance;
}

// Tells whether the term changed the sum.
constexpr bool AddTerm(Complex& sum, Complex term) {
    const Complex before = sum;
    sum += term;
    return sum != before;
}

inline Complex RealPower(Complex z, double exponent) { return ComplexPolarPow(z, {exponent}); }

// Where the square of a modulus falls below the normal doubles, ComplexLog, RealPower and the
// division lose their digits, and give up once it is 0.
inline bool SquareIsSubnormal(Complex z) {
    return z != Complex{} && ComplexNorm(z) < std::numeric_limits<double>::min();
}

// ComplexLog with its digits also there; elsewhere the same bits as ComplexLog.
inline Complex LogOfAnySize(Complex z) {
    if (!SquareIsSubnormal(z)) return ComplexLog(z);
    const double angle = z.im != 0 ? std::atan2(z.im, z.re) : z.re < 0 ? std::numbers::pi : 0;
    return {std::log(std::hypot(z.re, z.im)), angle};
}

// numerator / z for a z that small: z is scaled by a power of two first. Infinite parts where the
// quotient exceeds the doubles.
inline Complex DivideBySubnormalSquare(Complex numerator, Complex z) {
    const int binary = std::ilogb(std::max(std::fabs(z.re), std::fabs(z.im)));
    const Complex quotient =
        numerator / Complex{std::ldexp(z.re, -binary), std::ldexp(z.im, -binary)};
    return {std::ldexp(quotient.re, -binary), std::ldexp(quotient.im, -binary)};
}

// c[0] + c[1] z + c[2] z^2 + ..., by Horner's rule.
template <typename Number>
Number Polynomial(std::span<const double> coefficients, Number z) {
    Number sum{};
    for (auto c = coefficients.rbegin(); c != coefficients.rend(); ++c) sum = sum * z + *c;
    return sum;
}
