// A matrix that owns its elements, and the inputs that make_numpy_tables.py draws as well.
#pragma once

#include <cstdint>
#include <vector>

#include "algorithms/linear/matrix_view.h"

template <typename T = double>
struct Matrix {
    size_t rows;
    size_t cols;
    // Sized from the members above it, which must therefore stay declared first. A list given in
    // braces replaces it, and its length is not checked.
    std::vector<T> elements = std::vector<T>(rows * cols);

    operator MatrixView<T>() { return {elements.data(), rows, cols}; }
    operator MatrixView<const T>() const { return {elements.data(), rows, cols}; }
};

template <typename T = double>
Matrix<T> Drawn(size_t rows, size_t cols, uint32_t seed) {
    // The seed wraps modulo 2^32, and the quotient lies in [0, 2), so the numbers lie in [-1, 1).
    const auto next = [&] { return (seed = seed * 1664525 + 1013904223) / 0x1p31 - 1; };
    Matrix<T> matrix{rows, cols};
    for (T& element : matrix.elements) {
        if constexpr (std::is_same_v<T, Complex>) {
            // Braces evaluate from left to right, so the real part is drawn first.
            element = {next(), next()};
        } else {
            element = next();
        }
    }
    return matrix;
}
