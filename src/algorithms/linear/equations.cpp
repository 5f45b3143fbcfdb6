#include "algorithms/linear/equations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <numeric>
#include <vector>

namespace {

double Magnitude(double x) { return std::fabs(x); }
double Magnitude(Complex z) { return std::hypot(z.re, z.im); }

// The power of two that brings a divisor close to 1. Applied to both sides of a quotient it changes
// no digit, but keeps the intermediate products of very large and very small numbers in range.
template <typename T>
double Normalizer(T divisor) {
    constexpr int kLimit = std::numeric_limits<double>::max_exponent - 2;
    return std::ldexp(1.0, -std::clamp(std::ilogb(Magnitude(divisor)), -kLimit, kLimit));
}

double Scaled(double x, int exponent) { return std::ldexp(x, exponent); }
Complex Scaled(Complex z, int exponent) {
    return {std::ldexp(z.re, exponent), std::ldexp(z.im, exponent)};
}

// The product of the pivots, as a number and a power of two. A determinant beyond the doubles
// keeps its sign or the parts that fit, where a complex product of infinities would be a NaN, and
// one that comes back into range on the way keeps its digits. Numbers within the band are
// multiplied as they are, so that the bits stay those of the plain product wherever it fits.
template <typename T>
class ScaledProduct {
public:
    void Negate() { value_ = -value_; }

    void MultiplyBy(T factor) {
        const int shift = ShiftOutOfBand(factor);
        value_ *= Scaled(factor, -shift);
        exponent_ += shift;
        const int back = ShiftOutOfBand(value_);
        value_ = Scaled(value_, -back);
        exponent_ += back;
    }

    T Value() const { return exponent_ == 0 ? value_ : Scaled(value_, exponent_); }

private:
    static constexpr int kBand = 500;  // Two numbers within 2^+-500 have a normal product.

    static int ShiftOutOfBand(T x) {
        const double size = Magnitude(x);
        if (!std::isfinite(size) || size == 0) return 0;
        const int exponent = std::ilogb(size);
        return std::abs(exponent) > kBand ? exponent : 0;
    }

    T value_{1};
    int exponent_ = 0;
};

template <typename T>
T Determinant(MatrixView<T> a) {
    ScaledProduct<T> product;
    for (size_t i = 0; i < a.rows; ++i) {
        size_t best = i;
        double largest = 0;
        for (size_t row = i; row < a.rows; ++row) {
            if (const double size = Magnitude(a(row, i)); size > largest) {
                largest = size;
                best = row;
            }
        }
        if (largest == 0) return T{};
        if (best != i) {
            std::ranges::swap_ranges(a.Row(i), a.Row(best));
            product.Negate();
        }
        product.MultiplyBy(a(i, i));

        const double scale = Normalizer(a(i, i));
        for (size_t row = i + 1; row < a.rows; ++row) {
            const T factor = a(row, i) * scale / (a(i, i) * scale);
            for (size_t col = i + 1; col < a.cols; ++col) a(row, col) -= factor * a(i, col);
        }
    }
    return product.Value();
}

// The largest entry among the free columns, the first of them on a tie. A small pivot would
// multiply the rounding errors of the steps after it.
template <typename T>
auto ChoosePivot(std::span<T> row, std::span<size_t> freeCols) {
    return std::ranges::max_element(freeCols, {}, [&](size_t col) { return Magnitude(row[col]); });
}

// Lets the unknown of a column and the value of a row change places in the table.
template <typename T>
void Exchange(MatrixView<T> table, size_t row, size_t col) {
    const std::span<T> pivotRow = table.Row(row);
    const double scale = Normalizer(pivotRow[col]);
    const T pivot = pivotRow[col] * scale;
    for (T& entry : pivotRow) entry = entry * scale;

    for (size_t other = 0; other < table.rows; ++other) {
        if (other == row) continue;
        const T factor = table(other, col);
        for (size_t m = 0; m < table.cols; ++m) table(other, m) -= pivotRow[m] * factor / pivot;
        table(other, col) = factor * scale / pivot;
    }
    for (T& entry : pivotRow) entry = -entry / pivot;
    pivotRow[col] = scale / pivot;
}

template <typename T>
Error Invert(MatrixView<const T> source, MatrixView<T> destination) try {
    const size_t n = source.rows;
    std::vector<T> entries(source.data, source.data + source.Count());
    const MatrixView<T> table{entries.data(), n, n};

    // The columns in the order of their use; behind the current row, those that are still free.
    std::vector<size_t> cols(n);
    std::iota(cols.begin(), cols.end(), 0);
    for (size_t row = 0; row < n; ++row) {
        const auto freeCols = std::span(cols).subspan(row);
        const auto chosen = ChoosePivot(table.Row(row), freeCols);
        if (table(row, *chosen) == T{}) return Error::SingularMatrix;
        std::rotate(freeCols.begin(), chosen, chosen + 1);
        Exchange(table, row, cols[row]);
    }
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) destination(cols[i], j) = table(i, cols[j]);
    }
    return Error::None;
} catch (const std::bad_alloc&) {
    return Error::OutOfMemory;
}

template <typename Term>
double Sum(size_t begin, size_t end, Term term) {
    double sum = 0;
    for (size_t k = begin; k < end; ++k) sum += term(k);
    return sum;
}

bool FactorInPlace(RealMatrix a) {
    for (size_t i = 0; i < a.rows; ++i) {
        const auto reduced = [&](size_t row, size_t col) {
            return a(row, col) - Sum(0, i, [&](size_t k) { return a(row, k) * a(k, col); });
        };
        const double pivot = reduced(i, i);
        if (pivot == 0) return false;
        a(i, i) = pivot;
        for (size_t j = i + 1; j < a.rows; ++j) {
            a(i, j) = reduced(i, j);
            a(j, i) = reduced(j, i) / pivot;
        }
    }
    return true;
}

}  // namespace

double Det(RealMatrix matrix) { return Determinant(matrix); }
Complex Det(ComplexMatrix matrix) { return Determinant(matrix); }

Error InvertMatrix(ConstRealMatrix source, RealMatrix destination) {
    return Invert(source, destination);
}

Error InvertMatrix(ConstComplexMatrix source, ComplexMatrix destination) {
    return Invert(source, destination);
}

bool SolveLinEqu(RealMatrix a, std::span<double> b) {
    if (!FactorInPlace(a)) return false;
    const auto known = [&](size_t row, size_t begin, size_t end) {
        return Sum(begin, end, [&](size_t k) { return a(row, k) * b[k]; });
    };
    for (size_t i = 0; i < b.size(); ++i) b[i] -= known(i, 0, i);
    for (size_t i = b.size(); i-- > 0;) b[i] = (b[i] - known(i, i + 1, b.size())) / a(i, i);
    return true;
}

void LeastSqrDev(ConstRealMatrix x, std::span<const double> y, RealMatrix m, std::span<double> v) {
    for (size_t i = 0; i < x.cols; ++i) {
        for (size_t j = 0; j < i; ++j) m(i, j) = m(j, i);
        for (size_t j = i; j < x.cols; ++j) {
            m(i, j) += Sum(0, x.rows, [&](size_t k) { return x(k, j) * x(k, i); });
        }
        v[i] += Sum(0, x.rows, [&](size_t k) { return y[k] * x(k, i); });
    }
}
