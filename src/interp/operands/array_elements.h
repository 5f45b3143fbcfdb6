// How array arithmetic sees its operands.
//
// An operand holds doubles, complex numbers or extended values. Code for all three is one generic
// lambda: VisitElements hands it the elements, and Unpack and Pack take them to and from the type
// to compute with.
#pragma once

#include <span>

#include "algorithms/linear/matrix_view.h"
#include "interp/values/temp_pool.h"

struct MacroContext;

// A complex element counts once.
inline int64_t ElementCount(const VectorBlock& block) {
    return block.IsComplex() ? block.count / 2 : block.count;
}

inline bool IsExtended(const VectorBlock& block) { return block.elemType == ElemType::Extended; }

// A plain vector is one row, whatever its header says about columns and rows.
inline bool IsPlainVector(const VectorBlock& block) {
    return block.elemType < ElemType::RealMatrix && block.aux == 0;
}

inline bool HoldsComplex(const Value& value) {
    return value.IsArray() ? value.block->IsComplex() : value.IsComplex();
}

// Macros can write any shape into a header. Whether the elements cover it.
bool HasSoundShape(const VectorBlock& block);

// The flags of a matrix that is made now: they record what SetMatrixBase has chosen.
Flags<VectFlag> NewMatrixFlags(const MacroContext& context);

// A block of the pool with that shape, no flags and undefined contents. Null if it cannot be had.
VectorBlock* TakeMatrix(TempArrayPool& pool, bool isComplex, int64_t rows, int64_t cols);

// Unlike Value::FromArray, this leaves a plain vector the shape that an operation has given it.
Value ArrayValue(VectorBlock* block);

// These replace the block of an array operand by one of the pool, unless it has that type already.
// They leave a scalar alone.
Error NarrowToDoubles(TempArrayPool& pool, Value& operand);  // Only extended values change.
Error WidenToComplex(TempArrayPool& pool, Value& operand);

template <typename T>
MatrixView<T> AsMatrix(VectorBlock& block) {
    return {block.Data<T>(), static_cast<size_t>(block.rows), static_cast<size_t>(block.cols)};
}

// Calls the visitor with a block of doubles or complex numbers as a matrix to read.
template <typename Visitor>
auto VisitMatrix(VectorBlock& block, Visitor&& visitor) {
    if (block.IsComplex()) return visitor(ConstComplexMatrix(AsMatrix<Complex>(block)));
    return visitor(ConstRealMatrix(AsMatrix<double>(block)));
}

inline double Unpack(double x) { return x; }
inline Complex Unpack(Complex z) { return z; }
inline R80 Unpack(PackedR80 x) { return UnpackR80(x); }

inline double Pack(double x) { return x; }
inline Complex Pack(Complex z) { return z; }
inline PackedR80 Pack(R80 x) { return PackR80(x); }

inline Value ScalarValue(double x) { return Value::FromReal(x); }
inline Value ScalarValue(Complex z) { return Value::FromComplex(z); }
inline Value ScalarValue(R80 x) { return Value::FromR80(x); }

inline double RealPart(double x) { return x; }
inline double RealPart(Complex z) { return z.re; }
inline R80 RealPart(R80 x) { return x; }

// Calls the visitor with a span of the elements of an operand's block.
template <typename Visitor>
auto VisitElements(VectorBlock& block, Visitor&& visitor) {
    const auto count = static_cast<size_t>(ElementCount(block));
    if (block.IsComplex()) return visitor(std::span(block.Data<Complex>(), count));
    if (!IsExtended(block)) return visitor(std::span(block.Data<double>(), count));
    const R80Precision precision;
    return visitor(std::span(block.Data<PackedR80>(), count));
}

// The elements of an array, or one scalar that stands for each of them.
template <typename T>
struct Repeatable {
    const T* data;
    size_t step;

    T operator[](size_t k) const { return data[k * step]; }
};

// The same as VisitElements for a scalar, or an array that holds no extended values.
template <typename Visitor>
auto VisitOperand(const Value& operand, Visitor&& visitor) {
    const Complex scalar = operand.AsComplex();
    const Complex* data = operand.IsArray() ? operand.block->Data<Complex>() : &scalar;
    const size_t step = operand.IsArray();
    if (HoldsComplex(operand)) return visitor(Repeatable<Complex>{data, step});
    return visitor(Repeatable<double>{&data->re, step});
}

// Element `index` of an array as a scalar, or the scalar itself.
Value ElementValue(const Value& operand, int64_t index);

// What an array counts as where a number is needed. Of an Hn number, its value.
Value FirstElement(const Value& array);

void StoreElement(VectorBlock& block, int64_t index, const Value& scalar);

// The count of an element-wise result of this type with the elements of `pattern`.
inline int64_t ResultCount(const VectorBlock& pattern, ElemType type) {
    return ElementCount(pattern) * (type == ElemType::ComplexMatrix ? 2 : 1);
}

// Where an element-wise result of this type goes. It is shaped like the first array among the two
// operands, and is the block of one of them if that is a temporary.
VectorBlock* TakeResultBlock(TempArrayPool& pool, ElemType type, const Value& left,
                             const Value& right = {});

// The type of the first array among the operands, or the nearest one that holds such elements.
template <typename Element>
ElemType ResultType(const Value& left, const Value& right = {}) {
    if (std::is_same_v<Element, Complex>) return ElemType::ComplexMatrix;
    if (std::is_same_v<Element, PackedR80>) return ElemType::Extended;
    const ElemType type = (left.IsArray() ? left : right).block->elemType;
    if (type == ElemType::ComplexMatrix) return ElemType::RealMatrix;
    return type == ElemType::Extended ? ElemType::Double : type;
}

// Makes `left` the result, and gives the operands' other blocks back to the pool.
void ReplaceOperands(TempArrayPool& pool, VectorBlock* result, Value& left,
                     const Value& right = {});

// operand[k] = f(operand[k]). The type that f returns decides the type of the result.
template <typename Function>
Error MapElements(TempArrayPool& pool, Value& operand, Function f) {
    return VisitElements(*operand.block, [&](auto elements) {
        using Result = decltype(Pack(f(Unpack(elements[0]))));
        VectorBlock* block = TakeResultBlock(pool, ResultType<Result>(operand), operand);
        if (!block) return Error::CannotCreateVector;
        Result* result = block->Data<Result>();
        for (const auto element : elements) *result++ = Pack(f(Unpack(element)));
        ReplaceOperands(pool, block, operand);
        return Error::None;
    });
}

// left[k] = f(left[k], right[k]), on doubles and complex numbers. One operand may be a scalar; a
// right array is at least as long as a left one.
template <typename Function>
Error CombineElements(TempArrayPool& pool, Value& left, const Value& right, Function f) {
    return VisitOperand(left, [&](auto a) {
        return VisitOperand(right, [&](auto b) {
            using Result = decltype(f(a[0], b[0]));
            VectorBlock* block =
                TakeResultBlock(pool, ResultType<Result>(left, right), left, right);
            if (!block) return Error::CannotCreateVector;
            Result* result = block->Data<Result>();
            for (int64_t k = 0, n = ElementCount(*block); k < n; ++k) result[k] = f(a[k], b[k]);
            ReplaceOperands(pool, block, left, right);
            return Error::None;
        });
    });
}
