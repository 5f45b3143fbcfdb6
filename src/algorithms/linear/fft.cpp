/*
 * Transforms a matrix in place with one plan for each direction, rows first and then columns. The
 * plans and the column buffer are created before the first element changes, which is what keeps
 * the matrix intact when memory runs out. A null plan stands for a direction that is not
 * transformed and switches its loop off.
 */
#include "algorithms/linear/fft.h"

#include <algorithm>
#include <new>
#include <vector>

#include "algorithms/linear/fft_plan.h"

namespace {

// With real and imaginary parts exchanged before and after, the forward transform is the inverse.
void Transform(FftPlan& plan, std::span<Complex> values, bool inverse) {
    if (!inverse) return plan.Forward(values.data());
    for (Complex& z : values) std::swap(z.re, z.im);
    plan.Forward(values.data());
    // Exchanges the parts back and scales in one step. Going both ways divides by cols and later
    // by rows, so by the element count in total.
    for (Complex& z : values) z = Complex{z.im, z.re} / static_cast<double>(values.size());
}

void SwapHalves(std::span<Complex> values) {
    std::ranges::swap_ranges(values.first(values.size() / 2), values.last(values.size() / 2));
}

void Shift(ComplexMatrix matrix, bool alongRows, bool alongCols) {
    if ((alongRows && matrix.cols % 2 != 0) || (alongCols && matrix.rows % 2 != 0)) return;
    for (size_t row = 0; alongRows && row < matrix.rows; ++row) SwapHalves(matrix.Row(row));
    // With an even number of rows, the halves of the storage are the upper and lower rows: in a 4
    // x 3 matrix, elements 0 to 5 trade places with 6 to 11.
    if (alongCols) SwapHalves(matrix.Elements());
}

}  // namespace

Error Fft(ComplexMatrix matrix, Flags<FftOption> options) try {
    if (matrix.Count() == 0) return Error::None;
    const bool alongRows = options.Has(FftOption::BothWays) || !options.Has(FftOption::Columns);
    const bool alongCols = options.Any(FftOption::BothWays | FftOption::Columns);
    const bool transforms = !options.Has(FftOption::ShiftOnly);
    const bool inverse = options.Has(FftOption::Inverse);

    const auto rowPlan = transforms && alongRows ? FftPlan::For(matrix.cols) : nullptr;
    const auto colPlan = transforms && alongCols ? FftPlan::For(matrix.rows) : nullptr;
    std::vector<Complex> column(colPlan ? matrix.rows : 0);

    if (options.Has(FftOption::ShiftBefore)) Shift(matrix, alongRows, alongCols);
    for (size_t row = 0; rowPlan && row < matrix.rows; ++row) {
        Transform(*rowPlan, matrix.Row(row), inverse);
    }
    for (size_t col = 0; colPlan && col < matrix.cols; ++col) {
        // A plan needs its values side by side, and those of a column lie cols elements apart.
        for (size_t row = 0; row < matrix.rows; ++row) column[row] = matrix(row, col);
        Transform(*colPlan, column, inverse);
        for (size_t row = 0; row < matrix.rows; ++row) matrix(row, col) = column[row];
    }
    if (options.Has(FftOption::ShiftAfter)) Shift(matrix, alongRows, alongCols);
    return Error::None;
} catch (const std::bad_alloc&) {
    return Error::OutOfMemory;
}
