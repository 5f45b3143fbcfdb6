// HnFn(name [, x, y, z, n]): the Hn algorithms that have no operator or function of their own.
//
// The names that begin with "Ec" are not here but in algorithms/curves/operations.h.
#pragma once

#include <string_view>

#include "algorithms/hn/natural/primes.h"
#include "algorithms/hn/values/value.h"

struct HnFnArguments {
    HnOperand x;
    HnOperand y;
    HnOperand z;
    int32_t n = 0;
    RandomWord random;
    bool hasX = true;  // False when the macro gave no operand at all.
};

// Nothing for a name that is unknown. "IsPrime" gives a plain number.
std::optional<HnOperand> HnFn(std::string_view name, const HnFnArguments& arguments);
