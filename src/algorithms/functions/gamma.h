// The gamma function and what is built on it: factorials, binomial coefficients and the incomplete
// gamma function.
//
// The default is Lanczos' approximation with fourteen terms, good to about 15 digits, and near 0
// the pole with a short power series; see method_option.h for the others. Poles give infinities
// or NaNs.
#pragma once

#include <cstdint>

#include "algorithms/functions/complex.h"

// 0 for a negative x.
double LogGamma(double x);
double RealGamma(double x);

// The imaginary part is only right up to a multiple of 2 pi.
Complex ComplexLogGamma(Complex z);
Complex ComplexGamma(Complex z);

// sin(pi z), with the whole turns taken off exactly first, so that the zeros keep their digits.
Complex SinPi(Complex z);

// log sin(pi z), also where the sine itself overflows. Continuous in either half plane.
Complex LogSinPi(Complex z);

double LogFactorial(int32_t n);
// An exact integer up to 18!.
double Factorial(int32_t n);

// Three ways to C(n, k), which is 0 unless 0 <= k <= n.
double LogBinomial(int32_t n, int32_t k);
double BinomialCoef(int32_t n, int32_t k);
double BinomialProduct(int32_t n, int32_t k);

// The regularised lower incomplete gamma function, to about 10 digits.
double IncGammaP(double a, double x);
