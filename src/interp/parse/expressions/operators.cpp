#include "interp/parse/expressions/operators.h"

#include <cmath>
#include <type_traits>

#include "base/numbers/convert.h"
#include "interp/parse/expressions/expression.h"

namespace {

struct Spelling {
    std::string_view text;
    Op op;
    Precedence precedence;
};

constexpr Spelling kWordOperators[] = {
    {"AND", Op::And, Precedence::And},     {"XOR", Op::Xor, Precedence::Xor},
    {"OR", Op::Or, Precedence::Or},        {"DIV", Op::Div, Precedence::Product},
    {"MOD", Op::Mod, Precedence::Product}, {"FMOD", Op::FMod, Precedence::Product},
    {"MUL", Op::Mul, Precedence::Product},
};

constexpr Spelling kNoOperator{"", Op::None, Precedence::Open};

Spelling FindWordOperator(std::string_view word) {
    for (const Spelling& candidate : kWordOperators) {
        if (word.size() == candidate.text.size() && EqualsNoCase(word, candidate.text)) {
            return candidate;
        }
    }
    return kNoOperator;
}

Spelling OperatorAt(Cursor text) {
    switch (text[0]) {
        case '^': return {"^", Op::Power, Precedence::Power};
        case '*': return {"*", Op::Multiply, Precedence::Product};
        case '/': return {"/", Op::Divide, Precedence::Product};
        case '\\': return {"\\", Op::LeftDivide, Precedence::Product};
        case '+': return {"+", Op::Add, Precedence::Sum};
        case '-': return {"-", Op::Subtract, Precedence::Sum};
        case '<':
            if (text[1] == '<') return {"<<", Op::ShiftLeft, Precedence::Shift};
            if (text[1] == '=') return {"<=", Op::LessEqual, Precedence::Order};
            if (text[1] == '>') return {"<>", Op::NotEqual, Precedence::Equality};
            return {"<", Op::Less, Precedence::Order};
        case '>':
            if (text[1] == '>') return {">>", Op::ShiftRight, Precedence::Shift};
            if (text[1] == '=') return {">=", Op::GreaterEqual, Precedence::Order};
            if (text[1] == '<') return {"><", Op::Unknown, Precedence::Order};
            return {">", Op::Greater, Precedence::Order};
        case '=':
            if (text[1] == '=') return {"==", Op::DoubleEqual, Precedence::Equality};
            if (text[1] == '<' || text[1] == '>') return {"=<", Op::Unknown, Precedence::Order};
            return {"=", Op::Equal, Precedence::Equality};
        case '~':
            return text[1] == '=' ? Spelling{"~=", Op::TildeEqual, Precedence::Equality}
                                  : kNoOperator;
        case '.': return {".", Op::Unknown, Precedence::Power};  // The second of two dots.
        default: return IsLetter(text[0]) ? FindWordOperator(IdentifierAt(text)) : kNoOperator;
    }
}

// The operands of an integer operator, and whether their patterns count as unsigned.
template <typename Int>
struct IntOperands {
    using UInt = std::make_unsigned_t<Int>;

    Int a;
    Int b;
    bool isUnsigned;

    // Dividing the lowest value by -1 would trap.
    Int Quotient() const {
        constexpr Int kQuotientOfZero = INT32_MAX;
        if (b == 0) return kQuotientOfZero;
        if (isUnsigned) return static_cast<UInt>(a) / static_cast<UInt>(b);
        return b == -1 ? -a : a / b;
    }

    Int Remainder(bool neverNegative) const {
        if (b == 0) return 0;
        if (isUnsigned) return static_cast<UInt>(a) % static_cast<UInt>(b);
        const Int remainder = b == -1 ? 0 : a % b;
        return neverNegative && remainder < 0 ? remainder + (b < 0 ? -b : b) : remainder;
    }
};

template <typename Int>
Error IntOp(Operator what, double& left, double right) {
    using UInt = std::make_unsigned_t<Int>;
    const auto a = static_cast<Int>(RoundWrap64(left));
    const auto b = static_cast<Int>(RoundWrap64(right));
    const IntOperands<Int> operands{a, b, left > 0 && right > 0};
    const auto count = static_cast<UInt>(b);

    Int result;
    switch (what.op) {
        case Op::And: result = a & b; break;
        case Op::Or: result = a | b; break;
        case Op::Xor: result = a ^ b; break;
        case Op::Mul: result = a * b; break;
        case Op::Div: result = operands.Quotient(); break;
        case Op::Mod: result = operands.Remainder(what.dotted); break;
        case Op::ShiftLeft: result = ShiftLeft(a, count); break;
        case Op::ShiftRight:
            if (left > 0 || count >= 8 * sizeof(Int)) {
                result = ShiftRight(static_cast<UInt>(a), count);
            } else {
                result = ShiftRight(a, count);
            }
            break;
        case Op::FMod: left = std::fmod(left, right); return Error::None;
        default: return Error::UnknownOperator;
    }
    left = static_cast<double>(result);
    return Error::None;
}

}  // namespace

ScannedOperator ScanOperator(Cursor text) {
    const bool dotted = *text == '.';
    const Spelling found = OperatorAt(text + dotted);
    if (found.op == Op::None) return {};
    return {{found.op, dotted}, found.precedence, AfterBlanks(text + dotted + found.text.size())};
}

Op ScanWordOperator(std::string_view word) { return FindWordOperator(word).op; }

Error IntOp32(Operator what, double& left, double right) {
    return IntOp<int32_t>(what, left, right);
}

Error IntOp64(Operator what, double& left, double right, DivRemainder& remainder) {
    if (what.op != Op::Div) return IntOp<int64_t>(what, left, right);

    const double dividend = left;
    if (dividend >= kTwoPow64 && right > 1) {
        left = std::trunc(dividend / right);
    } else {
        RETURN_IF_FAILED(IntOp<int64_t>(what, left, right));
    }
    remainder.real = dividend - right * left;
    if (remainder.block) remainder.block = {};
    return Error::None;
}
