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
Error MatrixRows(Invocation& invocation) {
    const VectorBlock& block = *invocation.Vector(0);
    // A matrix without columns reports no rows either, whatever its block says.
    return invocation.Return(block.cols == 0 ? 0 : block.rows);
}

// MatrixCols(matrix)
Error MatrixCols(Invocation& invocation) { return invocation.Return(invocation.Vector(0)->cols); }

// MatrixCols(number), MatrixRows(number)
Error OneForScalar(Invocation& invocation) { return invocation.Return(1); }

// Transp(matrix)
Error Transp(Invocation& invocation) {
    // The assignment yields a reference to the result, so the transposition works on the result
    // itself.
    return Transpose(invocation.Pool(), invocation.result = invocation.Given(0));
}

// The low half of the word replaces the result's value flags.
enum class ReshapeOption : uint32_t {
    // These options lie above the low 16 bits. The value 0x20000 alone therefore asks for complex
    // elements and leaves the flags at 0, which ReshapedFlags takes as not given.
    AsReal = 0x10000,
    AsComplex = 0x20000,
};
DECLARE_FLAGS(ReshapeOption);

Flags<VectFlag> ReshapedFlags(const MacroContext& context, uint16_t given) {
    constexpr uint16_t kUnusedBits = 0x03;
    if (given == 0) return NewMatrixFlags(context);
    // The two lowest bits are masked out, so 0x07 becomes 0x04, and then the two flags that a
    // caller may not set are removed as well.
    return Flags<VectFlag>::FromBits(given & ~kUnusedBits)
        .Without(VectFlag::BigString | VectFlag::LockedPages);
}

// Reshape(array, columns, rows [, offset, flags])
Error Reshape(Invocation& invocation) {
    Value array = invocation.Given(0);
    RETURN_IF_FAILED(NarrowToDoubles(invocation.Pool(), array));
    const VectorBlock& source = *array.block;
    const auto options = invocation.Options<ReshapeOption>(4);
    // AsComplex wins if both options are set; with neither, the source decides.
    const bool isComplex = options.Has(ReshapeOption::AsComplex) ||
                           (source.IsComplex() && !options.Has(ReshapeOption::AsReal));
    // A block counts doubles, and a complex element takes two of them: 12 doubles are 6 complex
    // elements.
    const int64_t width = isComplex ? 2 : 1, available = source.count / width;

    int64_t cols = invocation.Int64(1), rows = invocation.Int64(2);
    const int64_t offset = invocation.Int64(3);
    // A size of 0 is worked out from the other one, rounding down: 12 elements in 3 rows give 4
    // columns, and 10 give 3. If both are 0, everything goes into one row. The limits of 1 prevent
    // a division by zero.
    if (cols == 0) {
        rows = std::max<int64_t>(rows, 1);
        cols = available / rows;
    } else if (rows == 0) {
        rows = available / std::max<int64_t>(cols, 1);
    }
    const bool inRange =
        std::min({cols, rows, offset}) >= 0 && std::max({cols, rows, offset}) <= kMaxVectorCount;
    // The product is formed only once each factor has passed the range check, so negative or huge
    // sizes never get into it.
    if (!inRange || cols * rows + offset > available) return Error::SizesDontFit;

    VectorBlock* matrix = TakeMatrix(invocation.Pool(), isComplex, rows, cols);
    if (!matrix) return Error::CannotCreateVector;
    matrix->flags = ReshapedFlags(invocation.context, static_cast<uint16_t>(options.Bits()));
    // The offset counts elements and is scaled to doubles: 3 complex elements skip 6 doubles.
    // matrix->count is in doubles already.
    std::copy_n(source.Data<double>() + offset * width, matrix->count, matrix->Data<double>());
    // Only now, since source refers to this block and the copy reads from it.
    invocation.Pool().Release(array.block);
    return invocation.ReturnArray(matrix);
}

bool HasTwoArrays(const Invocation& invocation) {
    // IsHn is asked separately, so an Hn number is refused as the second matrix.
    return invocation.Given(0).IsArray() && invocation.Given(1).IsArray() &&
           !invocation.Given(1).IsHn();
}

// TensorProd(matrix, matrix)
Error TensorProd(Invocation& invocation) {
    if (!HasTwoArrays(invocation)) return Error::WrongParameterType;
    // The & belongs to left alone: left is the result itself, while right is a copy that can be
    // narrowed without changing the parameter.
    Value &left = invocation.result = invocation.Given(0), right = invocation.Given(1);
    RETURN_IF_FAILED(NarrowToDoubles(invocation.Pool(), left));
    RETURN_IF_FAILED(NarrowToDoubles(invocation.Pool(), right));
    const VectorBlock &a = *left.block, &b = *right.block;
    // Rows and columns multiply: 2 x 3 with 4 x 5 gives 8 x 15. One complex factor is enough to
    // make the product complex.
    VectorBlock* product = TakeShapedLike(invocation.Pool(), a, a.IsComplex() || b.IsComplex(),
                                          a.rows * b.rows, a.cols * b.cols);
    if (!product) return Error::CannotCreateVector;

    // The nested visits cover the four pairings of real and complex, and the type of x * y matches
    // the element type chosen for the product.
    VisitMatrix(*left.block, [&](auto x) {
        VisitMatrix(*right.block, [&](auto y) {
            const auto result = AsMatrix<decltype(x(0, 0) * y(0, 0))>(*product);
            auto* next = result.data;
            // next runs through the product row by row, so the loops must keep this order. With 4
            // rows in y, row 6 of the product combines row 1 of x with row 2 of y. Without columns
            // there is nothing to write.
            for (size_t row = 0; row < result.rows && result.cols > 0; ++row) {
                for (const auto factor : x.Row(row / y.rows)) {
                    for (const auto element : y.Row(row % y.rows)) *next++ = factor * element;
                }
            }
        });
    });
    ReplaceOperands(invocation.Pool(), product, left, right);
    return Error::None;
}

// Convolve(matrix, kernel [, flags, kernel width, kernel height])
Error Convolve(Invocation& invocation) {
    if (!HasTwoArrays(invocation)) return Error::WrongParameterType;
    VectorBlock &source = *invocation.Vector(0), &kernel = *invocation.Vector(1);
    // The comparisons rely on the order of ElemType, where the matrix types start at RealMatrix. A
    // complex kernel needs a complex source, because the result takes its type from the source.
    if (source.elemType < ElemType::RealMatrix || kernel.elemType < ElemType::RealMatrix ||
        (kernel.IsComplex() && !source.IsComplex())) {
        return Error::WrongParameterType;
    }
    // The result gets a block of its own, since each output element needs neighbours in the source
    // that must still be unchanged.
    VectorBlock* result =
        TakeShapedLike(invocation.Pool(), source, source.IsComplex(), source.rows, source.cols);
    if (!result) return Error::CannotCreateVector;

    const auto options =
        ConvolveOptions::FromFlags(invocation.Int(2), invocation.Int(3), invocation.Int(4));
    // A complex source goes with a real or a complex kernel, hence the visit. For a real source
    // the check above leaves only a real kernel.
    if (source.IsComplex()) {
        RETURN_IF_FAILED(VisitMatrix(kernel, [&](auto weights) {
            return Convolve(AsMatrix<Complex>(source), weights, AsMatrix<Complex>(*result),
                            options);
        }));
    } else {
        RETURN_IF_FAILED(Convolve(AsMatrix<double>(source), AsMatrix<double>(kernel),
                                  AsMatrix<double>(*result), options));
    }
    // The result is set only after the convolution has succeeded. Both references into the
    // parameters' blocks are finished with by then.
    ReplaceOperands(invocation.Pool(), result, invocation.result = invocation.Given(0),
                    invocation.Given(1));
    return Error::None;
}

// FFT(array [, flags])
Error FFT(Invocation& invocation) {
    Value array = invocation.Given(0);
    RETURN_IF_FAILED(WidenToComplex(invocation.Pool(), array));
    // The transform overwrites its input. An array that was complex from the start may still be
    // shared with the caller's variable, so widening alone is not enough.
    RETURN_IF_FAILED(invocation.Pool().MakeWritable(array));
    RETURN_IF_FAILED(Fft(AsMatrix<Complex>(*array.block), invocation.Options<FftOption>(1)));
    return invocation.ReturnArray(array.block);
}

// These are the forms for plain numbers. For the shape functions a number counts as a matrix of 1
// x 1.
constexpr Builtin kMatrixFunctionBuiltins[] = {
    {Command::Convolve, ZeroForScalar, Attribute::ComplexOverComplex},
    {Command::FFT, ZeroForScalar, Attribute::ComplexOverComplex},
    {Command::MatrixCols, OneForScalar},
    {Command::MatrixRows, OneForScalar},
    {Command::Reshape, ZeroForScalar, Attribute::ComplexOverComplex},
    {Command::TensorProd, ZeroForScalar, Attribute::ComplexOverComplex},
};

// The same commands for arrays, and Transp, which has no entry for numbers in the table above.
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
