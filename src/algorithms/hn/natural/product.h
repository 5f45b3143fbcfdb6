// The product of two natural numbers. operator* goes from the schoolbook method over Karatsuba's
// to the transform as the factors grow; tuning.h has the sizes.
#pragma once

#include "algorithms/hn/natural/natural.h"

// By the transform, however short the factors are.
Natural FftProduct(const Natural& a, const Natural& b);
