// A matrix that somebody else owns: its elements row after row, and its shape.
//
// The elements are doubles or Complex numbers. Unless a kernel says otherwise, its caller has made
// sure that the shapes fit.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>

#include "algorithms/functions/complex.h"

template <typename T>
struct MatrixView {
    T* data = nullptr;
    size_t rows = 0;
    size_t cols = 0;

    size_t Count() const { return rows * cols; }
    std::span<T> Elements() const { return {data, Count()}; }
    std::span<T> Row(size_t row) const { return {data + row * cols, cols}; }
    T& operator()(size_t row, size_t col) const { return data[row * cols + col]; }

    operator MatrixView<const T>() const requires(!std::is_const_v<T>) {
        return {data, rows, cols};
    }
};

using RealMatrix = MatrixView<double>;
using ComplexMatrix = MatrixView<Complex>;
using ConstRealMatrix = MatrixView<const double>;
using ConstComplexMatrix = MatrixView<const Complex>;
