// The binary operators: how they are written, how tightly they bind, what they do to two reals.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/error.h"
#include "base/numbers/convert.h"
#include "interp/parse/lexical.h"

enum class Op : uint8_t {
    None,
    Power,
    Multiply,
    Divide,
    LeftDivide,  // a \ b is b / a
    Div,
    Mod,
    FMod,
    Mul,
    Add,
    Subtract,
    ShiftLeft,
    ShiftRight,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Equal,        // =
    NotEqual,     // <>
    DoubleEqual,  // ==
    TildeEqual,   // ~=
    And,
    Xor,
    Or,
    Unknown,  // =<, =>, >< and anything behind two dots
};

struct Operator {
    Op op = Op::None;
    bool dotted = false;  // Written with a dot in front: the element-wise form.

    // Between scalars, the comparisons that allow for rounding errors.
    constexpr bool IsTolerant() const {
        return dotted || op == Op::DoubleEqual || op == Op::TildeEqual;
    }
    constexpr bool TestsEquality() const { return op == Op::Equal || op == Op::DoubleEqual; }
    constexpr bool TestsInequality() const { return op == Op::NotEqual || op == Op::TildeEqual; }
};

// How far an expression reaches: it takes only the operators whose own bound is lower. The values
// from Argument on take every operator, and differ in how they treat vectors and blanks.
enum class Bound : uint8_t {
    SoleArgument = 4,  // of a function without brackets: `sin x + 1`
    Operand = 5,
    Power = 6,
    Sign = 7,
    Product = 8,
    Sum = 9,
    Shift = 10,
    Order = 11,
    Equality = 12,
    And = 13,
    Xor = 14,
    Or = 15,
    Bracketed = 20,  // also subscripts; a vector becomes an array operand
    Argument = 97,   // from here on, a vector that stands alone stays what it is
    Assignment = 98,
    UserArgument = 99,  // a BigString counts as a vector
    Statement = 100,
    LiteralElement = 101,  // a blank can end the expression: [1 -2 x y]
};

struct ScannedOperator {
    Operator what;
    Bound bound = Bound::LiteralElement;
    Cursor end = nullptr;  // Behind the operator and the blanks that follow it.

    bool BindsWithin(Bound limit) const { return what.op != Op::None && bound < limit; }
};

// The operator that a text begins with, if any.
ScannedOperator ScanOperator(Cursor text);

// AND, XOR, OR, DIV, MOD, FMOD or MUL, in any case; otherwise Op::None.
Op ScanWordOperator(std::string_view word);

// The word operators and the shifts, on 32-bit integers (arrays) and 64-bit ones (scalars).
Error IntOp32(Operator what, double& left, double right);
Error IntOp64(Operator what, double& left, double right);

inline bool AreEqual(Operator what, double left, double right) {
    constexpr double kTolerance = 1e-14;
    if (DoubleEquals(left, right)) return true;
    return what.IsTolerant() && right != 0 && std::fabs(left / right - 1) <= kTolerance;
}

// left = left op right. Inline, so that a caller who knows the operator pays for that one alone.
inline Error ApplyRealOperator(Operator what, double& left, double right) {
    switch (what.op) {
        case Op::Add: left += right; break;
        case Op::Subtract: left -= right; break;
        case Op::Multiply: left *= right; break;
        case Op::Divide: left /= right; break;
        case Op::LeftDivide: left = right / left; break;
        case Op::Power: left = right == 2 ? left * left : std::pow(left, right); break;
        case Op::Less: left = left < right; break;
        case Op::Greater: left = left > right; break;
        case Op::LessEqual: left = left <= right; break;
        case Op::GreaterEqual: left = left >= right; break;
        case Op::Equal:
        case Op::DoubleEqual: left = AreEqual(what, left, right); break;
        case Op::NotEqual:
        case Op::TildeEqual: left = !AreEqual(what, left, right); break;
        default: return IntOp64(what, left, right);
    }
    return Error::None;
}
