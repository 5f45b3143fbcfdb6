// The argument tau of a modular form, and how the modular group moves it to where the q-series
// converge quickly.
#pragma once

#include "algorithms/functions/complex.h"

// q = e^(2 pi i tau), and back.
Complex NomeOf(Complex tau);
Complex TauOfNome(Complex q);

// How far a reduction goes.
enum class Reduce {
    Not,
    ToHeightOfHalf,
    ToFundamentalDomain,
};

// A form of the given weight has Restore(value at tau) as its value at the original argument.
struct ReducedTau {
    Complex tau;
    Complex factor{1};
    bool reflected = false;  // The argument lay below the real axis.
    int inversions = 0;
    double shift = 0;  // The sum of the integers taken off.

    Complex Restore(Complex value) const {
        if (inversions > 0) value *= factor;
        return reflected ? ComplexConj(value) : value;
    }
};

// Forms of weight 2 are never reduced: ours are not quite modular.
ReducedTau ReduceTau(Complex tau, int weight, Reduce reach);
