// Jacobi's theta functions.
//
// JacobiTheta sums to full precision and serves Fn and the Weierstrass functions. ThetaFn is the
// built-in of that name, with which a macro chooses the precision itself.
#pragma once

#include <cstdint>
#include <string_view>

#include "algorithms/functions/complex.h"

enum class Theta { One = 1, Two, Three, Four };

constexpr int kDefaultThetaTerms = 100;

// q = e^(i pi tau), the root of the nome that the modular forms use.
Complex ThetaNomeOf(Complex tau);

// With the period pi or 2 pi in z. NaN unless |q| < 1.
Complex JacobiTheta(Theta which, Complex z, Complex q, int lastTerm = kDefaultThetaTerms);

// What the parameters mean depends on the name; see docs/reference/special-functions.md.
Complex ThetaFn(Complex z, Complex tau, std::string_view name, int32_t type = 0, int32_t a = 0,
                int32_t count = 0, double precision = 0);
