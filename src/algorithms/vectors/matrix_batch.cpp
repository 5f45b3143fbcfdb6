#include "algorithms/vectors/matrix_batch.h"

namespace {

int64_t RightRows(const BatchRequest& request) {
    if (request.leftRows == 0) return 1;
    return request.rightRows > 0 ? request.rightRows : request.leftCols;
}

}  // namespace

MatrixBatch::Operand::Operand(ElementView elements, int64_t rows, int64_t cols, int64_t limit)
    : elements(elements), rows(rows), cols(cols) {
    if (rows > 0 && cols > 0) matrices = elements.count / (rows * cols);
    if (limit > 0) matrices = std::min(matrices, limit);
}

double MatrixBatch::Operand::At(int64_t product, int64_t row, int64_t col) const {
    return elements.Get((product % matrices * rows + row) * cols + col);
}

MatrixBatch::MatrixBatch(const BatchRequest& request, ElementView left, ElementView right)
    : elementWise_(request.leftRows == 0),
      left_(left, elementWise_ ? 1 : request.leftRows, request.leftCols, request.leftLimit),
      right_(right, RightRows(request), request.rightCols, request.rightLimit) {
    if (left_.matrices == 0 || right_.matrices == 0) return;
    resultCount_ = left_.rows * right_.cols * std::max(left_.matrices, right_.matrices);
}

double MatrixBatch::Element(int64_t product, int64_t row, int64_t col) const {
    if (elementWise_) return left_.At(product, 0, col) * right_.At(product, 0, col);

    const int64_t inner = std::min(left_.cols, right_.rows);
    double sum = 0;
    for (int64_t k = 0; k < inner; ++k) {
        sum += left_.At(product, row, k) * right_.At(product, k, col);
    }
    if (inner + col < left_.cols) sum += left_.At(product, row, inner + col);
    if (inner + row < right_.rows) sum += right_.At(product, inner + row, col);
    return sum;
}

void MatrixBatch::Multiply(ElementSpan result) const {
    for (int64_t product = 0, at = 0; at < resultCount_; ++product) {
        for (int64_t row = 0; row < left_.rows; ++row) {
            for (int64_t col = 0; col < right_.cols; ++col) {
                result.Set(at++, Element(product, row, col));
            }
        }
    }
}
