// The forward Fourier transform of one length, with its tables and its working space.
//
// Every length takes O(n log n) steps. Lengths with small factors go through one pass for each
// factor; long ones are first folded into a table, whose rows and columns fit the cache; lengths
// with a large prime factor become a convolution of a convenient length (Bluestein).
#pragma once

#include <cstddef>
#include <memory>

#include "algorithms/functions/complex.h"

class FftPlan {
public:
    // All memory is taken here. The length is at least 1.
    static std::unique_ptr<FftPlan> For(size_t length);
    virtual ~FftPlan() = default;

    // X(k) = the sum of x(j) exp(-2 pi i j k / n), in place.
    virtual void Forward(Complex* values) = 0;
};
