// Chooses the arithmetic for two operands, and makes operands of vectors.

#include <cmath>

#include "base/numbers/convert.h"
#include "interp/operands/array_operations.h"
#include "interp/operands/extended.h"
#include "interp/parse/expressions/expression.h"
#include "interp/values/handles.h"

namespace {

// Exact equality comes first; it also settles equal infinities, whose quotient would be NaN. A
// tolerant operator then adds up the relative differences of both parts, measured against the
// right operand: 1 + 4e-14 equals 1, but 1 + 6e-14 does not.
bool AreEqual(Operator what, Complex left, Complex right) {
    constexpr double kTolerance = 5e-14;
    const auto difference = [](double a, double b) {
        // A zero on the right gives no scale, so 1e-20 against 0 counts as a difference of 1 and
        // stays unequal.
        return b == 0 ? (a == 0 ? 0.0 : 1.0) : std::fabs(a / b - 1);
    };
    if (left == right) return true;
    return what.IsTolerant() &&
           difference(left.re, right.re) + difference(left.im, right.im) <= kTolerance;
}

// The operators that have no complex form work on the real parts.
Error ApplyComplexOperator(MacroContext& context, Operator what, Value& left, const Value& right) {
    // Both operands are read before the switch, because left also receives the result.
    const Complex a = left.AsComplex();
    const Complex b = right.AsComplex();
    switch (what.op) {
        case Op::Add: left = Value::FromComplex(a + b); break;
        case Op::Subtract: left = Value::FromComplex(a - b); break;
        case Op::Multiply: left = Value::FromComplex(a * b); break;
        case Op::Divide: left = Value::FromComplex(a / b); break;
        case Op::LeftDivide: left = Value::FromComplex(b / a); break;
        case Op::Power: left = Value::FromComplex(ComplexPow(a, b)); break;
        case Op::Equal:
        case Op::DoubleEqual: left = Value::FromReal(AreEqual(what, a, b)); break;
        case Op::NotEqual:
        case Op::TildeEqual: left = Value::FromReal(!AreEqual(what, a, b)); break;
        default:
            left = Value::FromReal(a.re);
            return ApplyRealOperator(what, left.re, b.re, context.eval->divRemainder);
    }
    return Error::None;
}

// 64-bit integers widen to Extended because a double has 53 significant bits and would round 2^53
// + 1. The element count comes from the bytes in use, so 12 bytes of a 4-byte type give 3
// elements.
VectorBlock* WidenedCopy(TempArrayPool& pool, const VectorBlock& source) {
    const bool isWide = source.elemType == ElemType::Int64 || source.elemType == ElemType::UInt64;
    const int64_t count = source.bytesUsed / std::max(VectElemSize(source.elemType), 1);
    VectorBlock* copy =
        pool.TakeLike(source, isWide ? ElemType::Extended : ElemType::Double, count);
    if (!copy) return nullptr;
    copy->flags.Clear(VectFlag::BigString);
    DispatchElemType(source.elemType, [&]<typename T>() {
        if (isWide) {
            std::ranges::transform(source.Elements<T>(), copy->Data<PackedR80>(),
                                   [](T element) { return PackR80(ElementToR80(element)); });
        } else {
            std::ranges::transform(source.Elements<T>(), copy->Data<double>(), ElementToDouble<T>);
        }
    });
    return copy;
}

}  // namespace

// The result replaces left. Arrays are sorted out first, then pairs in which at least one side is
// complex, so that the rest deals with two reals.
Error ApplyExtBinaryOp(MacroContext& context, Operator what, Value& left, Value& right) {
    if (left.IsArray() || right.IsArray()) return MArrayOperation(context, what, left, right);
    if (left.IsComplex() || right.IsComplex())
        return ApplyComplexOperator(context, what, left, right);

    if (IsHandle(left.re)) {
        const bool comparesBits = !what.dotted && (what.op == Op::Equal || what.op == Op::NotEqual);
        if (!comparesBits) return Error::UnallowedOperator;
    } else if (left.ext.HasValue() || right.ext.HasValue()) {
        // If this returns false, the operation falls through to double arithmetic.
        if (R80Operation(what, left, right)) return Error::None;
    }
    left.kind = ValueKind::Real;
    // An old extension left here would no longer belong to the new number in re.
    left.ext = {};
    return ApplyRealOperator(what, left.re, right.re, context.eval->divRemainder);
}

Error ObjectToNumber(MacroContext& context, Value& value) {
    VectorBlock* block = value.Vector();
    if (!block) return Error::WrongParameterType;

    // The count is in doubles, so 2 of them make one complex number, which becomes a scalar.
    if (block->IsComplex() && block->count == 2) {
        value = Value::FromComplex(*block->Data<Complex>());
    } else if (block->count == 1 && !block->IsHn()) {
        // This must come before the read, which also fills value.ext.
        value = Value::FromReal(0);
        value.re = VectGetDouble(block, 0, &value.ext);
    } else if (IsOperandType(block->elemType)) {
        value = value.var ? Value::Lend(value.var) : Value::FromArray(block);
    } else {
        VectorBlock* copy = WidenedCopy(context.eval->pool, *block);
        if (!copy) return Error::CannotCreateVector;
        // The old block is given back only once the copy exists, so a failure leaves value as it
        // was.
        context.eval->pool.Release(block);
        value = Value::FromArray(copy);
    }
    return Error::None;
}
