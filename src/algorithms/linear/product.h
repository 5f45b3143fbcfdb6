// The matrix product.
//
// Every element is summed from 0 in the order of the inner index, with each product rounded by
// itself. Blocking and wide registers change only which elements are worked on side by side, so
// the result is the same on every processor.
#pragma once

#include "algorithms/linear/matrix_view.h"

enum class Registers { Narrow, Widest };

// The result has the rows of the left factor and the columns of the right, and overlaps neither.
void MatMul(ConstRealMatrix left, ConstRealMatrix right, RealMatrix result,
            Registers registers = Registers::Widest);
void MatMul(ConstRealMatrix left, ConstComplexMatrix right, ComplexMatrix result);
void MatMul(ConstComplexMatrix left, ConstRealMatrix right, ComplexMatrix result);
void MatMul(ConstComplexMatrix left, ConstComplexMatrix right, ComplexMatrix result);
