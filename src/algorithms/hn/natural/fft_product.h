// The product of long numbers by a fast Fourier transform over the integers.
//
// The limbs are convolved modulo three primes of 31 bits, and the Chinese remainder theorem puts
// each coefficient together again. No coefficient can reach the product of the primes and nothing
// is ever rounded, so the result is exact at every size.
#pragma once

#include "base/arithmetic/limbs.h"

// The longest transform that all three primes allow.
constexpr size_t kMaxFftLimbs = size_t{1} << 25;

// The product has a.size() + b.size() limbs, at most kMaxFftLimbs, and overlaps neither factor.
void LimbsFftMul(LimbSpan product, LimbView a, LimbView b);
