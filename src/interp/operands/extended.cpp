/*
 * Tries an operator or a function call in 80 bits, and tells the caller when it has no such form.
 * R80Operation tries arithmetic first and comparisons second. R80Function looks the command up in
 * a table that RegisterR80Forms fills, so registration has to come before the first call that is
 * to use a form. Both decline complex operands at once.
 */
#include "interp/operands/extended.h"

#include <array>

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
        // The tolerance is measured against the operand that carries the extended copy; if both
        // do, against the right one.
        const R80 reference = right.ext.HasValue() ? b : a;
        const bool equal = what.IsTolerant() ? R80ApproxEqual(a, b, reference) : R80Equal(a, b);
        // For an inequality the right side is false, which negates the result: unequal operands
        // give false == false, hence true.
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

std::array<R80Form, static_cast<size_t>(kLastFunction) + 1> g_R80Forms;

const R80Form& FormOf(Command function) {
    static constexpr R80Form kNone{};
    const auto number = static_cast<size_t>(function);
    return number < g_R80Forms.size() ? g_R80Forms[number] : kNone;
}

std::optional<R80> OfTwo(Command function, R80 x, R80 y) {
    const R80PairRoutine routine = FormOf(function).ofTwo;
    return routine ? routine(x, y) : std::nullopt;
}

}  // namespace

void RegisterR80Forms(std::span<const R80Form> forms) {
    for (const R80Form& form : forms) {
        // at() throws for a number beyond kLastFunction, whereas FormOf answers such a number with
        // an empty form.
        R80Form& slot = g_R80Forms.at(static_cast<size_t>(form.function));
        // The first registration stays; a later one is only noted, even if it brings the other of
        // the two forms.
        if (slot.ofOne || slot.ofTwo) {
            NoteRegistrationClash(KeywordName(form.function));
            continue;
        }
        slot = form;
    }
}

R80Routine R80FormOf(Command function) { return FormOf(function).ofOne; }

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

std::optional<Error> R80Function(Invocation& invocation) {
    const Value& x = invocation.Given(0);
    const Value& y = invocation.Given(1);
    if (x.IsComplex() || y.IsComplex()) return std::nullopt;

    // A second parameter without an extended copy sends the call to the handler, even if the first
    // has one.
    if (!invocation.Has(1)) {
        if (const R80Routine function = R80FormOf(invocation.command)) {
            return invocation.ReturnR80(function(x.AsR80()));
        }
    } else if (y.ext.HasValue()) {
        if (const auto result = OfTwo(invocation.command, x.AsR80(), y.AsR80())) {
            return invocation.ReturnR80(*result);
        }
    }
    return std::nullopt;
}
