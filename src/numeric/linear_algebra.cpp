// Determinants, linear equations, and matrices that lie flat in vectors.
#include "algorithms/linear/equations.h"
#include "algorithms/vectors/matrix_batch.h"
#include "interp/dispatch.h"
#include "interp/run/error_report.h"
#include "interp/run/status_cells.h"
#include "interp/values/vector_views.h"
#include "numeric/builtins.h"
#include "numeric/destinations.h"

namespace {

constexpr uint32_t kZeroPivotStatus = 1;

// More than any address has behind it, where the true size would overflow.
int64_t MatrixBytes(int32_t rows, int32_t cols) {
    return std::clamp<int64_t>(int64_t{rows} * cols, -1, INT64_MAX / sizeof(double)) *
           sizeof(double);
}

std::optional<ConstRealMatrix> ReadableMatrix(const Invocation& invocation, int k, int32_t rows,
                                              int32_t cols) {
    const auto bytes = invocation.ReadableBytes(k, MatrixBytes(rows, cols));
    if (!bytes) return std::nullopt;
    return ConstRealMatrix{reinterpret_cast<const double*>(bytes->data()), size_t(rows),
                           size_t(cols)};
}

std::optional<RealMatrix> WritableMatrix(const Invocation& invocation, int k, int32_t rows,
                                         int32_t cols) {
    const auto bytes = CheckWritable(invocation, k, MatrixBytes(rows, cols));
    if (!bytes) return std::nullopt;
    return RealMatrix{reinterpret_cast<double*>(bytes->data()), size_t(rows), size_t(cols)};
}

template <typename T>
Error ReturnDeterminant(Invocation& invocation, VectorBlock& block) {
    const auto matrix = MatrixOf<T>(block);
    return matrix ? invocation.Return(Det(*matrix)) : Error::Internal;
}

// Det(matrix)
Error Det(Invocation& invocation) {
    Value operand = invocation.Given(0);
    if (!operand.IsArray() || !HoldsDoubles(operand.block->elemType)) return Error::WrongDataType;
    if (operand.block->rows != operand.block->cols) return Error::SizesDontFit;
    RETURN_IF_FAILED(invocation.Pool().MakeWritable(operand));

    VectorBlock& block = *operand.block;
    const Error error = block.IsComplex() ? ReturnDeterminant<Complex>(invocation, block)
                                          : ReturnDeterminant<double>(invocation, block);
    invocation.Pool().Release(&block);
    return error;
}

// SolveLinEqu address of A, address of b, n
Error SolveLinEqu(Invocation& invocation) {
    const int32_t n = std::max(invocation.Int(2), 0);
    const auto a = WritableMatrix(invocation, 0, n, n), b = WritableMatrix(invocation, 1, n, 1);
    const Error error = !a || !b ? Error::BadAddress : n == 0 ? Error::BadParameters : Error::None;
    invocation.Cells().oleError = ErrorStatus(error);
    if (!Failed(error) && !::SolveLinEqu(*a, b->Elements()))
        invocation.Cells().oleError = kZeroPivotStatus;
    return error;
}

// LeastSqrDev address of X, address of y, address of M, address of v, m, n
Error LeastSqrDev(Invocation& invocation) {
    const int32_t unknowns = invocation.Int(4), observations = std::max(invocation.Int(5), 1);
    const auto x = ReadableMatrix(invocation, 0, observations, unknowns);
    const auto y = ReadableMatrix(invocation, 1, observations, 1);
    const auto m = WritableMatrix(invocation, 2, unknowns, unknowns);
    const auto v = WritableMatrix(invocation, 3, unknowns, 1);
    if (!x || !y || !m || !v) return Error::BadAddress;
    ::LeastSqrDev(*x, y->Elements(), *m, v->Elements());
    return Error::None;
}

// VectMatrixMul result, left, right, left columns, left rows, right columns
//               [, right rows, left limit, right limit]
Error VectMatrixMul(Invocation& invocation) {
    VectorBlock* const old = invocation.Vector(0);
    VectorBlock* left = invocation.Vector(1);
    VectorBlock* right = invocation.Vector(2);
    if (!left || !right) return Error::None;
    const bool isOperand = old == left || old == right;
    if (old == left) left = invocation.Pool().Copy(*left);
    if (old == right) right = invocation.Pool().Copy(*right);
    if (!left || !right) return EndsStatementOnly(invocation.context, Error::CannotCreateVector);

    const MatrixBatch batch({invocation.Int(3), invocation.Int(4), invocation.Int(5),
                             invocation.Int(6), invocation.Int(7), invocation.Int(8)},
                            ElementsOf(left), ElementsOf(right));
    if (batch.ResultCount() == 0) return Error::None;
    const ElemType type = IsUnused(old) || isOperand ? right->elemType : old->elemType;
    if (const Error error = ResizeVector(invocation.Holder(0), batch.ResultCount(), type);
        Failed(error)) {
        return EndsStatementOnly(invocation.context, error);
    }
    batch.Multiply(ElementsOf(invocation.Holder(0)));
    return Error::None;
}

// VectMatrixInv destination, source, n [, limit]
Error VectMatrixInv(Invocation& invocation) {
    if (invocation.Int(2) < 0) return Error::BadParameters;
    const size_t n = invocation.Int(2);
    if (n > 0) {
        const ElementView source = ElementsOf(invocation.Vector(1));
        if (source.type != ElemType::Double && source.type != ElemType::RealMatrix) {
            return Error::WrongDataType;
        }
        size_t matrices = source.count / (n * n);
        if (invocation.Int(3) > 0) matrices = std::min<size_t>(matrices, invocation.Int(3));
        RETURN_IF_FAILED(ResizeVector(invocation.Holder(0), matrices * n * n, ElemType::Double));

        for (size_t at = 0; at < matrices * n * n; at += n * n) {
            RETURN_IF_FAILED(
                InvertMatrix(ConstRealMatrix{invocation.Vector(1)->Data<double>() + at, n, n},
                             RealMatrix{invocation.Holder(0)->Data<double>() + at, n, n}));
        }
    }
    invocation.Cells().oleError = 0;
    return Error::None;
}

constexpr Builtin kLinearAlgebraBuiltins[] = {
    {Command::Det, Det, Attribute::SameForArrays | Attribute::ComplexOverComplex},
    {Command::LeastSqrDev, LeastSqrDev},
    {Command::SolveLinEqu, SolveLinEqu},
    {Command::VectMatrixInv, VectMatrixInv},
    {Command::VectMatrixMul, VectMatrixMul},
};

}  // namespace

void RegisterLinearAlgebraBuiltins() { RegisterBuiltins(kLinearAlgebraBuiltins); }
