// Riemann's zeta function.
//
// The critical strip is summed by a series that converges everywhere, but needs more terms the
// larger the imaginary part is: with the default limit, digits get lost from about 100 on. Higher
// up Euler and Maclaurin's sum checks it, and takes its place where it went wrong. Beside the pole
// the Laurent series takes over, and just left of 0 the Taylor series at 0. Far to the left the
// functional equation goes by logarithms where a factor leaves the doubles, so that every part that
// fits is finite.
#pragma once

#include <cstdint>

#include "algorithms/functions/complex.h"

// The pole gives 1e100. `termLimit` counts from 8 to 999; any other value means 220.
Complex ZetaFn(Complex s, int termLimit = 0);

// The factor of the functional equation zeta(s) = chi(s) zeta(1 - s).
Complex ZetaChi(Complex s);

// Quick for the small arguments that the Eisenstein series keep asking for.
double ZetaInt(int32_t k);
