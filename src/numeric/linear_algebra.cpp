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

std::optional<ConstRealMatrix> ReadableMatrix(const Call& call, int k, int32_t rows, int32_t cols) {
    const auto bytes = call.ReadableBytes(k, MatrixBytes(rows, cols));
    if (!bytes) return std::nullopt;
    return ConstRealMatrix{reinterpret_cast<const double*>(bytes->data()), size_t(rows),
                           size_t(cols)};
}

std::optional<RealMatrix> WritableMatrix(const Call& call, int k, int32_t rows, int32_t cols) {
    const auto bytes = CheckWritable(call, k, MatrixBytes(rows, cols));
    if (!bytes) return std::nullopt;
    return RealMatrix{reinterpret_cast<double*>(bytes->data()), size_t(rows), size_t(cols)};
}

template <typename T>
Error ReturnDeterminant(Call& call, VectorBlock& block) {
    const auto matrix = MatrixOf<T>(block);
    return matrix ? call.Return(Det(*matrix)) : Error::Internal;
}

// Det(matrix)
Error Det(Call& call) {
    Value operand = call.Given(0);
    if (!operand.IsArray() || !HoldsDoubles(operand.block->elemType)) return Error::WrongDataType;
    if (operand.block->rows != operand.block->cols) return Error::SizesDontFit;
    RETURN_IF_FAILED(call.Pool().MakeWritable(operand));

    VectorBlock& block = *operand.block;
    const Error error = block.IsComplex() ? ReturnDeterminant<Complex>(call, block)
                                          : ReturnDeterminant<double>(call, block);
    call.Pool().Release(&block);
    return error;
}

// SolveLinEqu address of A, address of b, n
Error SolveLinEqu(Call& call) {
    const int32_t n = std::max(call.Int(2), 0);
    const auto a = WritableMatrix(call, 0, n, n), b = WritableMatrix(call, 1, n, 1);
    const Error error = !a || !b ? Error::BadAddress : n == 0 ? Error::BadParameters : Error::None;
    call.Cells().oleError = ErrorStatus(error);
    if (!Failed(error) && !::SolveLinEqu(*a, b->Elements()))
        call.Cells().oleError = kZeroPivotStatus;
    return error;
}

// LeastSqrDev address of X, address of y, address of M, address of v, m, n
Error LeastSqrDev(Call& call) {
    const int32_t unknowns = call.Int(4), observations = std::max(call.Int(5), 1);
    const auto x = ReadableMatrix(call, 0, observations, unknowns);
    const auto y = ReadableMatrix(call, 1, observations, 1);
    const auto m = WritableMatrix(call, 2, unknowns, unknowns);
    const auto v = WritableMatrix(call, 3, unknowns, 1);
    if (!x || !y || !m || !v) return Error::BadAddress;
    ::LeastSqrDev(*x, y->Elements(), *m, v->Elements());
    return Error::None;
}

// VectMatrixMul result, left, right, left columns, left rows, right columns
//               [, right rows, left limit, right limit]
Error VectMatrixMul(Call& call) {
    VectorBlock* const old = call.Vector(0);
    VectorBlock* left = call.Vector(1);
    VectorBlock* right = call.Vector(2);
    if (!left || !right) return Error::None;
    const bool isOperand = old == left || old == right;
    if (old == left) left = call.Pool().Copy(*left);
    if (old == right) right = call.Pool().Copy(*right);
    if (!left || !right) return EndsStatementOnly(call.context, Error::CannotCreateVector);

    const MatrixBatch batch(
        {call.Int(3), call.Int(4), call.Int(5), call.Int(6), call.Int(7), call.Int(8)},
        ElementsOf(left), ElementsOf(right));
    if (batch.ResultCount() == 0) return Error::None;
    const ElemType type = IsUnused(old) || isOperand ? right->elemType : old->elemType;
    if (const Error error = ResizeVector(call.Holder(0), batch.ResultCount(), type);
        Failed(error)) {
        return EndsStatementOnly(call.context, error);
    }
    batch.Multiply(ElementsOf(call.Holder(0)));
    return Error::None;
}

// VectMatrixInv destination, source, n [, limit]
Error VectMatrixInv(Call& call) {
    if (call.Int(2) < 0) return Error::BadParameters;
    const size_t n = call.Int(2);
    if (n > 0) {
        const ElementView source = ElementsOf(call.Vector(1));
        if (source.type != ElemType::Double && source.type != ElemType::RealMatrix) {
            return Error::WrongDataType;
        }
        size_t matrices = source.count / (n * n);
        if (call.Int(3) > 0) matrices = std::min<size_t>(matrices, call.Int(3));
        RETURN_IF_FAILED(ResizeVector(call.Holder(0), matrices * n * n, ElemType::Double));

        for (size_t at = 0; at < matrices * n * n; at += n * n) {
            RETURN_IF_FAILED(
                InvertMatrix(ConstRealMatrix{call.Vector(1)->Data<double>() + at, n, n},
                             RealMatrix{call.Holder(0)->Data<double>() + at, n, n}));
        }
    }
    call.Cells().oleError = 0;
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
