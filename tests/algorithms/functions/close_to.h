// Comparison of complex results within a relative tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "algorithms/functions/complex.h"

// The tolerance is absolute when 0 is expected.
inline testing::AssertionResult CloseTo(Complex actual, Complex expected,
                                        double tolerance = 1e-14) {
    const double scale = expected == Complex{} ? 1 : std::hypot(expected.re, expected.im);
    const double error = std::hypot(actual.re - expected.re, actual.im - expected.im) / scale;
    if (error <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.re << ", " << actual.im << ") is not (" << expected.re << ", "
           << expected.im << "): off by " << error;
}
