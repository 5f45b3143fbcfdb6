// The complete elliptic integral of the first kind.
#pragma once

#include "algorithms/functions/complex.h"

// K of the modulus k. Outside the unit circle the result is only an average over the partial sums
// of the diverging power series, which comes near K close to the circle.
Complex EllipticK(Complex k);
