// The special functions that macros call by name, through Fn.
//
// Every function takes two complex arguments and up to three further ones, and none fails. A name
// that is not known here goes on to ModularF. docs/reference/special-functions.md lists them all.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "algorithms/functions/complex.h"

// The arguments behind the first two.
struct FnExtraArguments {
    Complex x1;                  // An index, a count, a period or g3.
    int32_t modularOptions = 0;  // For ModularF.
    int32_t seriesWord = 0;      // A term limit, or the steps that the experiments with P skip.
};

struct FnValue {
    Complex value;

    // These two matter when both arguments came as one array of two elements.
    std::optional<std::array<Complex, 2>> pair;  // The function has two results.
    bool tookPeriods = false;                    // The arguments were the basis of a lattice.

    std::optional<std::array<int64_t, 2>> cofactors;  // Of "EGcd".
};

// A "#" before the name exchanges a and b.
FnValue EvalNamedFn(std::string_view name, Complex a, Complex b = {},
                    const FnExtraArguments& args = {});
