// Three of the mock theta functions, from their defining series in the nome q.
#pragma once

#include <span>

#include "algorithms/functions/complex.h"

// Order 10 is phi, order 3 is f, and any other order is the second-order A.
Complex MockTheta(int order, Complex q, int lastTerm);

// The power series of A, from q^0 to q^45.
std::span<const double> MockThetaACoefficients();
