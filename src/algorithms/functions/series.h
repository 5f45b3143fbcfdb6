// What the series of the special functions have in common.
#pragma once

#include <cmath>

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
