// Products of many small matrices that lie one after the other in two vectors (VectMatrixMul).
//
// The vector with fewer matrices starts over, so one transformation can be applied to many points.
// If the inner sizes differ, the smaller factor is continued as an identity matrix: the fourth
// column of a 3 x 4 matrix is then a translation for points of three coordinates.
#pragma once

#include "algorithms/vectors/element_span.h"

struct BatchRequest {
    int32_t leftCols = 0;
    int32_t leftRows = 0;  // 0 multiplies single rows element by element.
    int32_t rightCols = 0;
    int32_t rightRows = 0;  // Not positive: as many as the left matrices have columns.
    int32_t leftLimit = 0;  // Of the matrices; not positive means all.
    int32_t rightLimit = 0;
};

class MatrixBatch {
public:
    MatrixBatch(const BatchRequest& request, ElementView left, ElementView right);

    // 0 when a size makes no sense or an operand is shorter than one matrix.
    int64_t ResultCount() const { return resultCount_; }

    // The result overlaps neither operand.
    void Multiply(ElementSpan result) const;

private:
    struct Operand {
        ElementView elements;
        int64_t rows = 0;
        int64_t cols = 0;
        int64_t matrices = 0;

        Operand(ElementView elements, int64_t rows, int64_t cols, int64_t limit);
        double At(int64_t product, int64_t row, int64_t col) const;
    };

    double Element(int64_t product, int64_t row, int64_t col) const;

    bool elementWise_;
    Operand left_;
    Operand right_;
    int64_t resultCount_ = 0;
};
