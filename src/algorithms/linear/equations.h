// Determinants, inverses, linear equations and least squares.
#pragma once

#include "algorithms/linear/matrix_view.h"
#include "base/error.h"

// The determinant of a square matrix, which serves as working space and is lost.
double Det(RealMatrix matrix);
Complex Det(ComplexMatrix matrix);

// The inverse of a square matrix, which may replace it. After SingularMatrix or OutOfMemory the
// destination is as it was.
Error InvertMatrix(ConstRealMatrix source, RealMatrix destination);
Error InvertMatrix(ConstComplexMatrix source, ComplexMatrix destination);

// Solves a x = b and leaves x in b. Macros go on to use the LU factors that are left in a, so rows
// are never exchanged: false means a zero pivot, which a regular matrix can have too.
[[nodiscard]] bool SolveLinEqu(RealMatrix a, std::span<double> b);

// Adds observations (the rows of x, with the values y) to the normal equations m c = v of a
// least-squares fit.
void LeastSqrDev(ConstRealMatrix x, std::span<const double> y, RealMatrix m, std::span<double> v);
