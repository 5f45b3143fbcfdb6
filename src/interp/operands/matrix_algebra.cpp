/*
 * Computes products, inverses, small powers, least squares and transposes on blocks of the
 * temporary pool. Products, solutions and transposes are written to a fresh block, which
 * ReplaceOperands then puts in the place of the operands; matrix inversion instead overwrites a
 * block that MakeWritable has provided. Products and inverses choose between matrix algebra and
 * single elements by the shape of the operands as well as by the Algebra asked for.
 */
#include "interp/operands/matrix_algebra.h"

#include <cmath>

#include "algorithms/linear/equations.h"
#include "algorithms/linear/product.h"
#include "interp/operands/array_elements.h"

namespace {

// Stands in for infinity, so that a zero dividend still gives 0.
constexpr double kReciprocalOfZero = 1e150;

double Reciprocal(double x) { return x == 0 ? kReciprocalOfZero : 1 / x; }
Complex Reciprocal(Complex z) { return ComplexConj(z) / ComplexNorm(z); }
R80 Reciprocal(R80 x) { return 1 / x; }

Error MultiplyMatrices(TempArrayPool& pool, Value& left, const Value& right) {
    VectorBlock &a = *left.block, &b = *right.block;
    // The outer sizes remain: 2x3 times 3x4 gives 2x4. One complex operand is enough to make the
    // product complex.
    VectorBlock* product = TakeShapedLike(pool, a, a.IsComplex() || b.IsComplex(), a.rows, b.cols);
    if (!product) return Error::CannotCreateVector;
    VisitMatrix(a, [&](auto x) {
        VisitMatrix(b,
                    [&](auto y) { MatMul(x, y, AsMatrix<decltype(x(0, 0) * y(0, 0))>(*product)); });
    });
    ReplaceOperands(pool, product, left, right);
    return Error::None;
}

// In tiles, so that both the reading and the writing stay in the cache.
template <typename T>
void TransposeInto(MatrixView<T> source, MatrixView<T> result) {
    constexpr size_t kTile = 32;
    // 100 rows are taken as 0-31, 32-63, 64-95 and 96-99; bottom cuts the last tile short.
    for (size_t top = 0; top < source.rows && source.cols > 0; top += kTile) {
        const size_t bottom = std::min(top + kTile, source.rows);
        for (size_t col = 0; col < source.cols; ++col) {
            for (size_t row = top; row < bottom; ++row) result(col, row) = source(row, col);
        }
    }
}

}  // namespace

VectorBlock* TakeShapedLike(TempArrayPool& pool, const VectorBlock& operand, bool isComplex,
                            int64_t rows, int64_t cols) {
    VectorBlock* block = TakeMatrix(pool, isComplex, rows, cols);
    if (block) block->flags = operand.flags.Without(VectFlag::LockedPages | VectFlag::Logical);
    return block;
}

Error MatMulOperands(TempArrayPool& pool, Value& left, const Value& right, Algebra algebra) {
    const VectorBlock &a = *left.block, &b = *right.block;
    if (a.IsMatrix() && b.IsMatrix() && a.cols == b.rows) {
        if (algebra == Algebra::Matrix) return MultiplyMatrices(pool, left, right);
        // With a dot, 2x3 and 3x2 are refused although both hold six elements. Two 2x3 matrices do
        // not come this way: they pass the count test below and are multiplied element by element,
        // even under Matrix.
        if (a.rows != b.rows || a.cols != b.cols) return Error::SizesDontFit;
    }
    if (ElementCount(a) != ElementCount(b)) return Error::SizesDontFit;
    return CombineElements(pool, left, right, [](auto x, auto y) { return x * y; });
}

Error InvertArray(TempArrayPool& pool, Value& operand, Algebra algebra) {
    const VectorBlock& block = *operand.block;
    const bool asMatrix = algebra == Algebra::Matrix && block.IsMatrix();
    if (!asMatrix || block.rows != block.cols) {
        // Only the matrix form gets this error: a 2x3 operand is inverted element by element if
        // the operator has a dot.
        if (asMatrix && block.rows > 1 && block.cols > 1) return Error::SizesDontFit;
        return MapElements(pool, operand, [](auto x) { return Reciprocal(x); });
    }
    RETURN_IF_FAILED(pool.MakeWritable(operand));
    // Fetched again, since MakeWritable may have given the operand another block; the inverse then
    // overwrites its own source.
    VectorBlock& square = *operand.block;
    return square.IsComplex() ? InvertMatrix(AsMatrix<Complex>(square), AsMatrix<Complex>(square))
                              : InvertMatrix(AsMatrix<double>(square), AsMatrix<double>(square));
}

Error MatrixPower(TempArrayPool& pool, Value& matrix, const Value& exponent) {
    constexpr double kTolerance = 1e-12;
    const Complex z = exponent.AsComplex();
    const double k = std::round(z.re);
    // 1.9999999999999 counts as 2, whereas 0.5 is refused. A NaN fails the comparisons and is
    // refused too.
    const bool isWhole = std::fabs(z.im) < kTolerance && std::fabs(z.re - k) <= kTolerance;
    if (exponent.IsArray() || !isWhole || k == 0 || std::fabs(k) > 2) return Error::BadParameters;

    // For -2 the inverse is formed first and then multiplied by itself.
    RETURN_IF_FAILED(k < 0 ? InvertArray(pool, matrix, Algebra::Matrix)
                           : pool.MakeWritable(matrix));
    return std::fabs(k) == 2 ? MultiplyMatrices(pool, matrix, Value(matrix)) : Error::None;
}

Error SolveLeastSquares(TempArrayPool& pool, Value& a, const Value& b) {
    VectorBlock &design = *a.block, &observed = *b.block;
    if (design.IsComplex() || observed.IsComplex()) return Error::BadMatrixOperation;
    if (design.rows <= design.cols || observed.count != design.rows) return Error::SizesDontFit;

    VectorBlock* solution = TakeShapedLike(pool, design, false, design.cols, 1);
    VectorBlock* normal = TakeMatrix(pool, false, design.cols, design.cols);
    if (!solution || !normal) return Error::OutOfMemory;
    // Both blocks must start from zero, as the sums over the rows are gathered in them.
    std::ranges::fill(solution->Bytes(), 0);
    std::ranges::fill(normal->Bytes(), 0);
    LeastSqrDev(AsMatrix<double>(design), observed.Elements<double>(), AsMatrix<double>(*normal),
                solution->Elements<double>());
    // The solution block holds the right-hand side of the normal equations at first, and the
    // unknowns afterwards. Ten rows and three columns lead to a 3x3 system.
    if (!SolveLinEqu(AsMatrix<double>(*normal), solution->Elements<double>())) {
        return Error::SingularMatrix;
    }
    pool.Release(normal);
    ReplaceOperands(pool, solution, a, b);
    return Error::None;
}

Error Transpose(TempArrayPool& pool, Value& operand) {
    VectorBlock& source = *operand.block;
    // A complex element counts as two numbers: a complex 3x2 matrix needs 12.
    const int64_t count = source.rows * source.cols * (source.IsComplex() ? 2 : 1);
    VectorBlock* result = pool.TakeLike(source, source.elemType, count);
    if (!result) return Error::CannotCreateVector;
    std::swap(result->rows, result->cols);
    VisitElements(source, [&]<typename T>(std::span<T>) {
        TransposeInto(AsMatrix<T>(source), AsMatrix<T>(*result));
    });
    ReplaceOperands(pool, result, operand);
    return Error::None;
}
