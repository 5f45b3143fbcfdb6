#include "interp/operands/extended.h"

#include "base/arithmetic/r80_math.h"

namespace {

std::optional<R80> Arithmetic(Op op, R80 a, R80 b) {
    switch (op) {
        case Op::Add: return R80Add(a, b);
        case Op::Subtract: return R80Sub(a, b);
        case Op::Multiply: return R80Mul(a, b);
        case Op::Divide: return R80Div(a, b);
        case Op::LeftDivide: return R80Div(b, a);
        case Op::Power: return R80Pow(a, b);
        case Op::And: return R80And(a, b);
        case Op::Or: return R80Or(a, b);
        case Op::Xor: return R80Xor(a, b);
        default: return std::nullopt;
    }
}

std::optional<bool> Comparison(Operator what, const Value& left, const Value& right) {
    const R80 a = left.AsR80();
    const R80 b = right.AsR80();
    if (what.TestsEquality() || what.TestsInequality()) {
        const R80 reference = right.ext.HasValue() ? b : a;
        const bool equal = what.IsTolerant() ? R80ApproxEqual(a, b, reference) : R80Equal(a, b);
        return equal == what.TestsEquality();
    }
    switch (what.op) {
        case Op::Less: return R80Less(a, b);
        case Op::LessEqual: return R80LessEqual(a, b);
        case Op::Greater: return R80Greater(a, b);
        case Op::GreaterEqual: return R80GreaterEqual(a, b);
        default: return std::nullopt;
    }
}

}  // namespace

R80Routine R80FormOf(Command function) {
    switch (function) {
        case Command::log: return R80Ln;
        case Command::exp: return R80Exp;
        case Command::log10: return R80Log10;
        case Command::sqrt: return R80Sqrt;
        case Command::sin: return R80Sin;
        case Command::cos: return R80Cos;
        case Command::tan: return R80Tan;
        case Command::asin: return R80Asin;
        case Command::acos: return R80Acos;
        case Command::atan: return R80Atan;
        case Command::sinh: return R80Sinh;
        case Command::cosh: return R80Cosh;
        case Command::tanh: return R80Tanh;
        case Command::coth: return R80Coth;
        default: return nullptr;
    }
}

namespace {

std::optional<R80> BinaryFunction(Command command, R80 x, R80 y) {
    if (command == Command::Power) return R80Pow(x, y);
    if (command == Command::atan2) return R80Atan2(x, y);
    if (command == Command::log && y > 0) return R80LogBase(x, y);
    return std::nullopt;
}

}  // namespace

bool R80Operation(Operator what, Value& left, const Value& right) {
    if (left.IsComplex() || right.IsComplex()) return false;
    if (const auto result = Arithmetic(what.op, left.AsR80(), right.AsR80())) {
        left = Value::FromR80(*result);
        return true;
    }
    const auto holds = Comparison(what, left, right);
    if (holds) left = Value::FromReal(*holds);
    return holds.has_value();
}

std::optional<Error> R80Function(Call& call) {
    const Value& x = call.Given(0);
    const Value& y = call.Given(1);
    if (x.IsComplex() || y.IsComplex()) return std::nullopt;

    if (!call.Has(1)) {
        if (const R80Routine function = R80FormOf(call.command)) {
            return call.ReturnR80(function(x.AsR80()));
        }
    } else if (y.ext.HasValue()) {
        if (const auto result = BinaryFunction(call.command, x.AsR80(), y.AsR80())) {
            return call.ReturnR80(*result);
        }
    }
    return std::nullopt;
}
