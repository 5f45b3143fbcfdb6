/*
 * Evaluates an expression by recursive descent over the text. EvalExpr asks the cache first, then
 * EvalPrimary reads the first operand by its leading character, and ContinueExpr settles its kind
 * and takes up what follows. EvalOperators folds operators into the left value; each right side is
 * a nested EvalOperand whose extent comes from the operator's precedence. They all move one shared
 * cursor, so each part starts where the one before it stopped.
 */
#include "interp/parse/expressions/expression.h"

#include <cmath>

#include "base/numbers/number_literal.h"
#include "interp/cache/line_cache.h"
#include "interp/operands/array_operations.h"
#include "interp/operands/hn_operands.h"
#include "interp/parse/expressions/function_call.h"
#include "interp/parse/expressions/string_expression.h"
#include "interp/parse/var_ref.h"
#include "platform/native/stack_space.h"

namespace {

Error EvalNumber(MacroContext& context, Cursor& cursor, Value& value) {
    if (cursor[0] == '0' && ToLower(cursor[1]) == 'h')
        return HnParseLiteral(context, cursor, value);

    const Literal literal = ParseLiteral(NumberTextAt(cursor));
    cursor += literal.length;
    value = {.kind = ValueKind::Real, .ext = literal.extended, .re = literal.value};

    // `3i` becomes {0, 3} and `3r` becomes {3, 0}, a complex number without an imaginary part.
    const char suffix = ToLower(*cursor);
    if (suffix == 'i' || suffix == 'r') {
        ++cursor;
        value = Value::FromComplex(suffix == 'i' ? Complex{0, value.re} : Complex{value.re, 0});
    }
    return Error::None;
}

Error EvalBracketed(MacroContext& context, Cursor& cursor, Value& value, Flags<Want> want) {
    // Only NewVariable is passed inside. TextPiece is dropped, so texts within the brackets are
    // joined and compared even where the caller wants a single piece.
    RETURN_IF_FAILED(
        EvalExpr(context, ++cursor, Place::Bracketed, value, want & Want::NewVariable));
    // An undefined name is passed up as a kind, not as an error, before the closing bracket is
    // looked for.
    if (value.kind == ValueKind::Undefined) return Error::None;
    if (*cursor != ')') return Error::BadBracket;
    ++cursor;
    return Error::None;
}

Error EvalNegated(MacroContext& context, Cursor& cursor, Value& value) {
    RETURN_IF_FAILED(
        EvalOperand(context, ++cursor, ExpressionExtent::RightOf(Precedence::Sign), value));
    if (value.kind == ValueKind::Empty) return Error::NotEnoughParameters;
    if (value.IsArray()) return NegateArray(context, value);
    value.re = -value.re;
    // Flipping the double alone would leave the extended copy with the old sign.
    value.ext.signAndExponent ^= kR80SignBit;
    if (value.IsComplex()) value.imag = -value.imag;
    return Error::None;
}

Error EvalAddress(MacroContext& context, Cursor& cursor, Value& value) {
    void* address = nullptr;
    RETURN_IF_FAILED(VarPtr(context, ++cursor, address));
    // A double holds integers up to 2^53 exactly, which is enough for a user-mode address.
    value = Value::FromReal(static_cast<double>(reinterpret_cast<uintptr_t>(address)));
    value.isAddress = true;
    return Error::None;
}

Error EvalName(MacroContext& context, Cursor& cursor, ExpressionExtent extent, Value& value,
               Flags<Want> want) {
    // LooksLikeCall judges by spelling alone. If EvalCall then finds nothing callable and no
    // error, it has put the cursor back and set Undefined, and the same name is read as a variable
    // below.
    if (IsNameStart(*cursor) && LooksLikeCall(cursor, extent.place)) {
        RETURN_IF_FAILED(EvalCall(context, cursor, value));
        if (value.kind != ValueKind::Undefined) return Error::None;
    }
    const LookUp lookUp{.kind = want.Has(Want::TextPiece) ? VarKind::String : VarKind::Number,
                        .create = want.Has(Want::NewVariable),
                        .isOperand = true};
    Reference reference;
    RETURN_IF_FAILED(ParseVarRef(context, cursor, lookUp, reference));
    return ReadReference(context, reference, value);
}

Error EvalPrimary(MacroContext& context, Cursor& cursor, ExpressionExtent extent, Value& value,
                  Flags<Want> want) {
    while (Accept(cursor, '+')) {
    }
    const char c = *cursor;
    // The order of these tests matters. `.5` has to be taken as a number here, before the test
    // further down sees a dot as the start of a call; `.{` passes both and ends in EvalName.
    if (IsDigit(c) || (c == '.' && IsDigit(cursor[1]))) return EvalNumber(context, cursor, value);
    if (StartsStringPiece(c)) return EvalStringPiece(context, cursor, value);
    if (c == '(') return EvalBracketed(context, cursor, value, want);
    if (c == '-') return EvalNegated(context, cursor, value);
    if (c == '[') return ParseMatrixLiteral(context, cursor, value);
    if (c == '&') return EvalAddress(context, cursor, value);
    if (c == '.' && cursor[1] != '{') return EvalCall(context, cursor, value);
    // cursor[1] is tested first so that cursor[2] is not read beyond the end of the text. `'A'`
    // gives 65, and the cast keeps characters above 127 positive.
    if (c == '\'' && cursor[1] && cursor[2] == '\'') {
        value = Value::FromReal(static_cast<uint8_t>(cursor[1]));
        cursor += 3;
        return Error::None;
    }
    return EvalName(context, cursor, extent, value, want);
}

// A text can be joined with more, and compared, which makes it a number.
Error ContinueText(MacroContext& context, Cursor& cursor, ExpressionExtent extent,
                   size_t scratchStart, Value& value) {
    SkipBlanks(cursor);
    RETURN_IF_FAILED(JoinStringPieces(context, cursor, scratchStart, value));
    if (extent.TakesComparisons() && IsStringComparison(cursor)) {
        RETURN_IF_FAILED(CompareStrOperands(context, cursor, value));
        // The comparison leaves a number, so the compared texts can go. This needs `scratchStart`
        // to date from before the first piece was evaluated.
        context.eval->scratch.DropTo(scratchStart);
    } else if (extent.place == Place::UserArgument && value.var.IsBigString()) {
        value = Value::Lend(value.var);
    }
    return Error::None;
}

// Needs an operand in front of the cursor, because it reads cursor[-1]. A quote behind a blank
// does not transpose: in `[a 'B']` it starts a character constant.
bool IsTransposed(Cursor cursor) { return *cursor == '\'' && !IsBlank(cursor[-1]); }

// A vector that no operator touches is handed on with its own element type.
bool StandsAlone(Cursor cursor, ExpressionExtent extent, Flags<Want> want) {
    if (want.Has(Want::Operand) || IsTransposed(cursor)) return false;
    if (extent.MakesArrayOperand()) return false;
    // Blanks are skipped on a copy only. The caller's cursor must stay put, since IsTransposed
    // looks at the character before it.
    return !ScanOperator(AfterBlanks(cursor)).BindsWithin(extent);
}

// In [1 -2] the minus is a sign.
bool EndsLiteralElement(Cursor cursor) {
    // A blank before the minus and none behind it makes it a sign: `[1 -2]` has two elements,
    // while `[1 - 2]` and `[1-2]` have one, -1.
    return *cursor == '-' && IsBlank(cursor[-1]) && !IsBlank(cursor[1]);
}

// In `2 + 3 * 4`, the nested EvalOperand behind the plus takes `3 * 4` as a whole, because the
// multiplication binds tighter; this loop then adds 12 to 2. An operator that does not bind within
// the extent is left at the cursor for an outer level.
Error EvalOperators(MacroContext& context, Cursor& cursor, ExpressionExtent extent, Value& left) {
    for (;;) {
        const ScannedOperator next = ScanOperator(cursor);
        if (!next.BindsWithin(extent)) return Error::None;
        if (next.what.op == Op::Unknown) return Error::UnknownOperator;

        // `a or= b` is an assignment, which has no place inside an expression.
        const Cursor word = cursor + next.what.dotted;
        if (IsLetter(*word) && *IdentifierAt(word).end() == '=') {
            cursor = word;
            return Error::TooManyParameters;
        }

        Value right;
        cursor = next.end;
        RETURN_IF_FAILED(
            EvalOperand(context, cursor, ExpressionExtent::RightOf(next.precedence), right));
        // EvalExpr reports no error when the text or the statement ends where an operand should
        // begin, so `1 +` has to be caught here.
        if (right.kind == ValueKind::Empty) return Error::NotEnoughParameters;
        // The right side may have run a user function since `left` was read, so `left` is
        // refreshed before the two are combined.
        RETURN_IF_FAILED(left.Refresh());
        RETURN_IF_FAILED(ApplyExtBinaryOp(context, next.what, left, right));
    }
}

// A part that is only rounding error beside the other, as in exp(pi * i), becomes 0.
void DropComplexNoise(Value& value) {
    // Both limits must hold. exp(pi * i) gives about -1 + 1.2e-16i, and 1.2e-16 is below 1e-12 and
    // below 1e-15 * 1, so it becomes 0. A part of 1e-13 beside 1 stays.
    const auto isNoise = [](double part, double other) {
        constexpr double kAbsolute = 1e-12, kRelative = 1e-15;
        return std::fabs(part) < kAbsolute && std::fabs(part) < kRelative * std::fabs(other);
    };
    if (isNoise(value.re, value.imag)) value.re = 0;
    // If the real part has just become 0, this compares with 0 and cannot succeed, so the two
    // parts are never both cleared.
    if (isNoise(value.imag, value.re)) value.imag = 0;
}

}  // namespace

Error EvalExpr(MacroContext& context, Cursor& cursor, ExpressionExtent extent, Value& value,
               Flags<Want> want) {
    // Brackets, signs and right sides all recurse through here, so deeply nested text ends in an
    // error instead of overflowing the native stack.
    if (IsStackNearlyFull()) return Error::OutOfMemory;
    SkipBlanks(cursor);
    value = {};
    if (*cursor == '\0' || *cursor == ':') return Error::None;
    if (EvalCachedExpr(context, cursor, extent, value)) return Error::None;

    // Taken before the first operand is read, so that ContinueText can release all that this
    // expression pushed.
    const size_t scratchStart = context.eval->scratch.Used();
    RETURN_IF_FAILED(EvalPrimary(context, cursor, extent, value, want));
    return ContinueExpr(context, cursor, extent, scratchStart, value, want);
}

Error ContinueExpr(MacroContext& context, Cursor& cursor, ExpressionExtent extent,
                   size_t scratchStart, Value& value, Flags<Want> want) {
    if (!value.IsScalar() && !value.IsArray()) {
        if (value.Text()) {
            if (!want.Has(Want::TextPiece)) {
                RETURN_IF_FAILED(ContinueText(context, cursor, extent, scratchStart, value));
            }
        } else if (value.Vector() && !StandsAlone(cursor, extent, want)) {
            RETURN_IF_FAILED(ObjectToNumber(context, value));
        }
        // The kind is tested again because a comparison or ObjectToNumber may have produced a
        // number or an array, which can take operators. Whatever is still something else, such as
        // a text, is returned as it is.
        if (!value.IsScalar() && !value.IsArray()) {
            SkipBlanks(cursor);
            return Error::None;
        }
    }

    // On a scalar the quote is consumed and changes nothing.
    if (IsTransposed(cursor)) {
        ++cursor;
        if (value.IsArray()) RETURN_IF_FAILED(TransposeArray(context, value));
    }
    SkipBlanks(cursor);
    if (extent.TakesNoOperator()) return Error::None;
    if (extent.place == Place::LiteralElement && EndsLiteralElement(cursor)) return Error::None;

    return ContinueOperators(context, cursor, extent, value);
}

Error ContinueOperators(MacroContext& context, Cursor& cursor, ExpressionExtent extent,
                        Value& value) {
    RETURN_IF_FAILED(EvalOperators(context, cursor, extent, value));
    if (value.IsComplex()) DropComplexNoise(value);
    return Error::None;
}

Error EvalOperand(MacroContext& context, Cursor& cursor, ExpressionExtent extent, Value& value,
                  Flags<Want> want) {
    // Want::Operand keeps StandsAlone from handing on a lone vector unconverted. Texts and
    // undefined names come back without an error from EvalExpr and are refused here.
    RETURN_IF_FAILED(EvalExpr(context, cursor, extent, value, want | Want::Operand));
    return value.IsScalar() || value.IsArray() ? Error::None : Error::WrongParameterType;
}
