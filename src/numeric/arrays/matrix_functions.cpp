// The functions of whole matrices: their shape, the tensor product, filters and the Fourier
// transform.

#include "algorithms/linear/convolution.h"
#include "algorithms/linear/fft.h"
#include "interp/operands/array_elements.h"
#include "interp/operands/array_functions.h"
#include "interp/operands/matrix_algebra.h"
#include "numeric/builtins.h"

namespace {

// MatrixRows(matrix)
Error MatrixRows(Call& call) {
    const VectorBlock& block = *call.Vector(0);
    return call.Return(block.cols == 0 ? 0 : block.rows);
}

// MatrixCols(matrix)
Error MatrixCols(Call& call) { return call.Return(call.Vector(0)->cols); }

// MatrixCols(number), MatrixRows(number)
Error OneForScalar(Call& call) { return call.Return(1); }

// Transp(matrix)
Error Transp(Call& call) { return Transpose(call.Pool(), call.result = call.Given(0)); }

// The low half of the word replaces the result's value flags.
enum class ReshapeOption : uint32_t {
    AsReal = 0x10000,
    AsComplex = 0x20000,
};
DECLARE_FLAGS(ReshapeOption);

Flags<VectFlag> ReshapedFlags(const MacroContext& context, uint16_t given) {
    constexpr uint16_t kUnusedBits = 0x03;
    if (given == 0) return NewMatrixFlags(context);
    return Flags<VectFlag>::FromBits(given & ~kUnusedBits)
        .Without(VectFlag::BigString | VectFlag::LockedPages);
}

// Reshape(array, columns, rows [, offset, flags])
Error Reshape(Call& call) {
    Value array = call.Given(0);
    RETURN_IF_FAILED(NarrowToDoubles(call.Pool(), array));
    const VectorBlock& source = *array.block;
    const auto options = call.Options<ReshapeOption>(4);
    const bool isComplex = options.Has(ReshapeOption::AsComplex) ||
                           (source.IsComplex() && !options.Has(ReshapeOption::AsReal));
    const int64_t width = isComplex ? 2 : 1, available = source.count / width;

    int64_t cols = call.Int64(1), rows = call.Int64(2);
    const int64_t offset = call.Int64(3);
    if (cols == 0) {
        rows = std::max<int64_t>(rows, 1);
        cols = available / rows;
    } else if (rows == 0) {
        rows = available / std::max<int64_t>(cols, 1);
    }
    const bool inRange =
        std::min({cols, rows, offset}) >= 0 && std::max({cols, rows, offset}) <= kMaxVectorCount;
    if (!inRange || cols * rows + offset > available) return Error::SizesDontFit;

    VectorBlock* matrix = TakeMatrix(call.Pool(), isComplex, rows, cols);
    if (!matrix) return Error::CannotCreateVector;
    matrix->flags = ReshapedFlags(call.context, static_cast<uint16_t>(options.Bits()));
    std::copy_n(source.Data<double>() + offset * width, matrix->count, matrix->Data<double>());
    call.Pool().Release(array.block);
    return call.ReturnArray(matrix);
}

bool HasTwoArrays(const Call& call) {
    return call.Given(0).IsArray() && call.Given(1).IsArray() && !call.Given(1).IsHn();
}

// TensorProd(matrix, matrix)
Error TensorProd(Call& call) {
    if (!HasTwoArrays(call)) return Error::WrongParameterType;
    Value &left = call.result = call.Given(0), right = call.Given(1);
    RETURN_IF_FAILED(NarrowToDoubles(call.Pool(), left));
    RETURN_IF_FAILED(NarrowToDoubles(call.Pool(), right));
    const VectorBlock &a = *left.block, &b = *right.block;
    VectorBlock* product = TakeShapedLike(call.Pool(), a, a.IsComplex() || b.IsComplex(),
                                          a.rows * b.rows, a.cols * b.cols);
    if (!product) return Error::CannotCreateVector;

    VisitMatrix(*left.block, [&](auto x) {
        VisitMatrix(*right.block, [&](auto y) {
            const auto result = AsMatrix<decltype(x(0, 0) * y(0, 0))>(*product);
            auto* next = result.data;
            for (size_t row = 0; row < result.rows && result.cols > 0; ++row) {
                for (const auto factor : x.Row(row / y.rows)) {
                    for (const auto element : y.Row(row % y.rows)) *next++ = factor * element;
                }
            }
        });
    });
    ReplaceOperands(call.Pool(), product, left, right);
    return Error::None;
}

// Convolve(matrix, kernel [, flags, kernel width, kernel height])
Error Convolve(Call& call) {
    if (!HasTwoArrays(call)) return Error::WrongParameterType;
    VectorBlock &source = *call.Vector(0), &kernel = *call.Vector(1);
    if (source.elemType < ElemType::RealMatrix || kernel.elemType < ElemType::RealMatrix ||
        (kernel.IsComplex() && !source.IsComplex())) {
        return Error::WrongParameterType;
    }
    VectorBlock* result =
        TakeShapedLike(call.Pool(), source, source.IsComplex(), source.rows, source.cols);
    if (!result) return Error::CannotCreateVector;

    const auto options = ConvolveOptions::FromFlags(call.Int(2), call.Int(3), call.Int(4));
    if (source.IsComplex()) {
        RETURN_IF_FAILED(VisitMatrix(kernel, [&](auto weights) {
            return Convolve(AsMatrix<Complex>(source), weights, AsMatrix<Complex>(*result),
                            options);
        }));
    } else {
        RETURN_IF_FAILED(Convolve(AsMatrix<double>(source), AsMatrix<double>(kernel),
                                  AsMatrix<double>(*result), options));
    }
    ReplaceOperands(call.Pool(), result, call.result = call.Given(0), call.Given(1));
    return Error::None;
}

// FFT(array [, flags])
Error FFT(Call& call) {
    Value array = call.Given(0);
    RETURN_IF_FAILED(WidenToComplex(call.Pool(), array));
    RETURN_IF_FAILED(call.Pool().MakeWritable(array));
    RETURN_IF_FAILED(Fft(AsMatrix<Complex>(*array.block), call.Options<FftOption>(1)));
    return call.ReturnArray(array.block);
}

constexpr Builtin kMatrixFunctionBuiltins[] = {
    {Command::Convolve, ZeroForScalar, Attribute::ComplexOverComplex},
    {Command::FFT, ZeroForScalar, Attribute::ComplexOverComplex},
    {Command::MatrixCols, OneForScalar},
    {Command::MatrixRows, OneForScalar},
    {Command::Reshape, ZeroForScalar, Attribute::ComplexOverComplex},
    {Command::TensorProd, ZeroForScalar, Attribute::ComplexOverComplex},
};

constexpr Builtin kArrayForms[] = {
    {Command::Convolve, Convolve},     {Command::FFT, FFT},
    {Command::MatrixCols, MatrixCols}, {Command::MatrixRows, MatrixRows},
    {Command::Reshape, Reshape},       {Command::TensorProd, TensorProd},
    {Command::Transp, Transp},
};

}  // namespace

void RegisterMatrixFunctionBuiltins() {
    RegisterBuiltins(kMatrixFunctionBuiltins);
    RegisterArrayBuiltins(kArrayForms);
}
