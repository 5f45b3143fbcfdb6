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

// How tightly an operator holds its operands: the lower, the tighter. A minus in front of an
// operand counts as one, tighter than products: `-2^2` is -4, `-a*b` is (-a)*b.
enum class Precedence : uint8_t {
    Primary,  // Tighter than every operator: as a limit, it lets none in.
    Power,
    Sign,
    Product,
    Sum,
    Shift,
    Order,
    Equality,
    And,
    Xor,
    Or,
    Open,  // Looser than every operator: as a limit, it lets all in.
};

// Where an expression stands. Besides how far it reaches, this decides how it treats vectors,
// texts and blanks.
enum class Place : uint8_t {
    SoleArgument,  // of a function without brackets, which takes no operator: `sin x + 1`
    Operand,       // takes no operator
    RightOperand,  // of an operator or a sign; a vector becomes an array operand
    Bracketed,     // also subscripts; a vector becomes an array operand
    Argument,      // from here on, a vector that stands alone stays what it is
    Assignment,
    UserArgument,  // a BigString counts as a vector
    Statement,
    LiteralElement,  // a blank can end the expression: [1 -2 x y]
};

// Below Statement: the parameters stand inside an expression, which may go on behind them.
constexpr bool IsInsideExpression(Place place) { return place < Place::Statement; }

// How far an expression reaches: where it stands, and the operators that bind within it.
struct ExpressionExtent {
    Place place;
    Precedence limit;  // An operator binds within the expression if its precedence is lower.

    // The two lone operands take no operator; every other place takes them all.
    constexpr ExpressionExtent(Place at)
        : place(at),
          limit(at == Place::SoleArgument || at == Place::Operand ? Precedence::Primary
                                                                  : Precedence::Open) {}

    // The operand to the right of an operator, or behind a sign, takes the tighter operators.
    static constexpr ExpressionExtent RightOf(Precedence precedence) {
        ExpressionExtent extent(Place::RightOperand);
        extent.limit = precedence;
        return extent;
    }

    // A lone operand, which operators do not continue.
    constexpr bool TakesNoOperator() const { return limit == Precedence::Primary; }

    // Comparisons bind within it, so a text that is compared here becomes a number.
    constexpr bool TakesComparisons() const { return Precedence::Equality < limit; }

    // An operand of an operator or of brackets, where a vector is always an array operand.
    constexpr bool MakesArrayOperand() const {
        return place == Place::RightOperand || place == Place::Bracketed;
    }

    constexpr bool operator==(const ExpressionExtent&) const = default;
};

struct ScannedOperator {
    Operator what;
    Precedence precedence = Precedence::Open;
    Cursor end = nullptr;  // Behind the operator and the blanks that follow it.

    constexpr bool BindsWithin(ExpressionExtent extent) const {
        return what.op != Op::None && precedence < extent.limit;
    }
};

// The operator that a text begins with, if any.
ScannedOperator ScanOperator(Cursor text);

// AND, XOR, OR, DIV, MOD, FMOD or MUL, in any case; otherwise Op::None.
Op ScanWordOperator(std::string_view word);

struct DivRemainder;

// The word operators and the shifts, on 32-bit integers (arrays) and 64-bit ones (scalars). DIV
// on scalars leaves its remainder in `remainder`.
Error IntOp32(Operator what, double& left, double right);
Error IntOp64(Operator what, double& left, double right, DivRemainder& remainder);

inline bool AreEqual(Operator what, double left, double right) {
    constexpr double kTolerance = 1e-14;
    if (DoubleEquals(left, right)) return true;
    return what.IsTolerant() && right != 0 && std::fabs(left / right - 1) <= kTolerance;
}

// left = left op right. Inline, so that a caller who knows the operator pays for that one alone.
// DIV leaves its remainder in `remainder`, which is the evaluator's of the thread.
inline Error ApplyRealOperator(Operator what, double& left, double right, DivRemainder& remainder) {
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
        default: return IntOp64(what, left, right, remainder);
    }
    return Error::None;
}
