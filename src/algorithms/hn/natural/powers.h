// Long chains of products: powers, modular powers and factorials.
#pragma once

#include "algorithms/hn/natural/natural.h"

Natural NaturalPower(const Natural& base, uint64_t exponent);

// The modulus is not zero.
Natural HnPowMod(const Natural& base, const Natural& exponent, const Natural& modulus);

// n (n - step) (n - 2 step) ...: the factorial for step 1, the double factorial for step 2.
// 1 for every n below 2.
Natural HnFactorial(int32_t n, int step);
