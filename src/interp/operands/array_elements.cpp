/*
 * Reads and writes single array elements as scalars, and settles which block an element-wise
 * result goes into. An operation asks TakeResultBlock for a block, fills it and then calls
 * ReplaceOperands, which makes that block the left operand and releases the others. The block may
 * belong to an operand that is still being read, so a loop has to read element k of both operands
 * before it stores element k of the result.
 */
#include "interp/operands/array_elements.h"

#include "interp/run/context.h"

namespace {

bool IsCount(int64_t n) { return n >= 0 && n <= kMaxVectorCount; }

}  // namespace

bool HasSoundShape(const VectorBlock& block) {
    // Both bounds come first, so the product of two arbitrary header values is not formed, as it
    // could overflow. The block may hold more than the shape needs: 2 by 3 takes 6 elements, which
    // is a count of 12 in a complex block.
    return IsCount(block.rows) && IsCount(block.cols) &&
           block.rows * block.cols <= ElementCount(block);
}

Flags<VectFlag> NewMatrixFlags(const MacroContext& context) {
    Flags<VectFlag> flags = VectFlag::Matrix;
    flags.Set(VectFlag::BaseOne, context.matrixBase == 1);
    flags.Set(VectFlag::RowOrder, context.matrixRowOrder);
    return flags;
}

VectorBlock* TakeMatrix(TempArrayPool& pool, bool isComplex, int64_t rows, int64_t cols) {
    if (!IsCount(rows) || !IsCount(cols)) return nullptr;
    // The pool counts doubles here, so a complex 2 by 3 matrix asks for 12 and ElementCount later
    // gives 6.
    VectorBlock* block = isComplex ? pool.Take(ElemType::ComplexMatrix, 2 * rows * cols)
                                   : pool.Take(ElemType::RealMatrix, rows * cols);
    if (!block) return nullptr;
    block->rows = rows;
    block->cols = cols;
    return block;
}

Value ArrayValue(VectorBlock* block) {
    Value value = Value::FromBlock(block);
    value.kind = ValueKind::Array;
    return value;
}

Error NarrowToDoubles(TempArrayPool& pool, Value& operand) {
    if (!operand.IsArray() || !IsExtended(*operand.block)) return Error::None;
    return MapElements(pool, operand, [](auto x) { return static_cast<double>(RealPart(x)); });
}

Error WidenToComplex(TempArrayPool& pool, Value& operand) {
    if (!operand.IsArray() || operand.block->IsComplex()) return Error::None;
    return MapElements(pool, operand,
                       [](auto x) { return Complex{static_cast<double>(RealPart(x))}; });
}

Value ElementValue(const Value& operand, int64_t index) {
    if (!operand.IsArray()) return operand;
    const VectorBlock& block = *operand.block;
    if (block.IsComplex()) return ScalarValue(block.Data<Complex>()[index]);
    if (IsExtended(block)) return ScalarValue(Unpack(block.Data<PackedR80>()[index]));
    return ScalarValue(block.Data<double>()[index]);
}

Value FirstElement(const Value& array) {
    // Takes over the number in both precisions but not the block, so the result is a plain scalar.
    if (array.IsHn()) return {.kind = ValueKind::Real, .ext = array.ext, .re = array.re};
    return ElementCount(*array.block) > 0 ? ElementValue(array, 0) : Value::FromReal(0);
}

void StoreElement(VectorBlock& block, int64_t index, const Value& scalar) {
    if (block.IsComplex()) {
        block.Data<Complex>()[index] = scalar.AsComplex();
    } else if (IsExtended(block)) {
        block.Data<PackedR80>()[index] = Pack(scalar.AsR80());
    } else {
        // Drops the imaginary part and the extended copy that the scalar may have.
        block.Data<double>()[index] = scalar.re;
    }
}

VectorBlock* TakeResultBlock(TempArrayPool& pool, ElemType type, const Value& left,
                             const Value& right) {
    // At least one operand must be an array, as the right one's block is read without a test.
    const VectorBlock& pattern = *(left.IsArray() ? left : right).block;
    const int64_t count = ResultCount(pattern, type);
    for (const Value* operand : {&left, &right}) {
        VectorBlock* block = operand->IsArray() && !operand->borrowed ? operand->block : nullptr;
        // A real 2 by 3 matrix cannot take a complex result, which needs a count of 12 instead of
        // 6.
        if (!block || block->elemType != type || block->count != count) continue;
        // The block may be the right operand's while the shape is the left one's, so the shape has
        // to be copied even on reuse.
        block->CopyShapeFrom(pattern);
        block->flags.Clear(VectFlag::LockedPages);
        return block;
    }
    return pool.TakeLike(pattern, type, count);
}

void ReplaceOperands(TempArrayPool& pool, VectorBlock* result, Value& left, const Value& right) {
    for (VectorBlock* block : {left.block, right.block}) {
        if (block != result) pool.Release(block);
    }
    left = ArrayValue(result);
}
