// Filters a matrix with a small kernel.
//
// Normally each result gathers the source elements around it, weighted by the kernel as it stands
// (a correlation). The circular and the spreading form are true convolutions.
#pragma once

#include <cstdint>

#include "algorithms/linear/matrix_view.h"
#include "base/error.h"

// What lies beyond the edge of the source when gathering.
enum class Border {
    Zero,
    Mirror,  // The edge element is repeated.
    Wrap,
    Circular,  // Wraps too, with the kernel reversed and not centred.
};

struct ConvolveOptions {
    Border border = Border::Zero;
    bool spreads = false;

    // The kernel matrix has one row for each source element, which holds a kernel of this shape.
    // Without a height, the row length decides.
    bool kernelPerElement = false;
    int64_t kernelWidth = 0;
    int64_t kernelHeight = 0;

    // From the last three parameters of the built-in.
    static ConvolveOptions FromFlags(int64_t flags, int64_t kernelWidth, int64_t kernelHeight);
};

// The result has the shape of the source and may be the same memory as either operand.
// Fails with SizesDontFit or OutOfMemory.
Error Convolve(ConstRealMatrix source, ConstRealMatrix kernel, RealMatrix result,
               const ConvolveOptions& options);
Error Convolve(ConstComplexMatrix source, ConstRealMatrix kernel, ComplexMatrix result,
               const ConvolveOptions& options);
Error Convolve(ConstComplexMatrix source, ConstComplexMatrix kernel, ComplexMatrix result,
               const ConvolveOptions& options);
