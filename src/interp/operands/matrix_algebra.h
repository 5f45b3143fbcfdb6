// Products, inverses and least squares of array operands that hold doubles or complex numbers.
//
// Each leaves its result in the first operand.
#pragma once

#include "interp/values/temp_pool.h"

// Whether "*" and "/" treat matrices as such, or are written with a dot.
enum class Algebra { Matrix, ElementWise };

// Operands that do not make a matrix product are multiplied element by element if their counts
// agree.
Error MatMulOperands(TempArrayPool& pool, Value& left, const Value& right, Algebra algebra);

// A vector, a single row and a single column have their elements inverted.
Error InvertArray(TempArrayPool& pool, Value& operand, Algebra algebra);

// The exponent can be 1 or 2, with either sign.
Error MatrixPower(TempArrayPool& pool, Value& matrix, const Value& exponent);

// The column x for which `a * x` comes nearest to b; `a` has more rows than columns.
Error SolveLeastSquares(TempArrayPool& pool, Value& a, const Value& b);

Error Transpose(TempArrayPool& pool, Value& operand);

// Gives a result the shape that an operation has worked out, and the flags of the operand.
VectorBlock* TakeShapedLike(TempArrayPool& pool, const VectorBlock& operand, bool isComplex,
                            int64_t rows, int64_t cols);
