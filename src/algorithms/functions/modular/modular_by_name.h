// ModularF: modular forms and related q-series, chosen by name.
//
// Most forms can be had in several ways, so that a macro can compare them: from divisor sums, from
// a table of coefficients, or summed over the lattice.
#pragma once

#include <cstdint>
#include <string_view>

#include "algorithms/functions/complex.h"

// Returns the argument itself for a name that it does not know. What v, n and the options mean
// depends on the name; see docs/reference/special-functions.md.
Complex ModularF(Complex argument, std::string_view name, int32_t v = 0, int32_t n = 0,
                 int32_t options = 0);
