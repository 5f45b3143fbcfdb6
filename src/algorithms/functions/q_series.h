// The two building blocks of q-series: divisor sums and the q-Pochhammer symbol.
#pragma once

#include <cstdint>

#include "algorithms/functions/complex.h"

// The sum of d^k over the divisors d of n; 0 when n is not positive.
double DivisorSigma(int32_t k, int32_t n);

// (1 - a)(1 - aq) ... (1 - aq^(n-1)); 1 when n is not positive.
Complex QPochhammer(Complex a, Complex q, int32_t n);
