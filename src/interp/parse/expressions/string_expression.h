// String expressions: literals, texts, #-formats and $-forms, joined by "+".
#pragma once

#include "interp/parse/expressions/operators.h"
#include "interp/run/context.h"
#include "interp/values/value.h"

// Evaluates a whole string expression. Afterwards value.Text() is not null. A number counts as the
// address of a text; anything else that is no text is an error.
// The value of a piece that is no literal, format or $ form, as a text: nothing becomes "", and
// a number that is the address of a text that text.
Error TakeAsTextPiece(Value& value);

Error EvalStrExpr(MacroContext& context, Cursor& cursor, Value& value);

// For the expression evaluator.

// Whether a piece that begins with this character can only be a text.
constexpr bool StartsStringPiece(char c) { return c == '"' || c == '#' || c == '$'; }

// One piece, without what "+" joins to it.
Error EvalStringPiece(MacroContext& context, Cursor& cursor, Value& value);

// Joins to the text in `value` whatever follows with "+". `scratchStart` is how much of the scratch
// area was in use before that text was evaluated.
Error JoinStringPieces(MacroContext& context, Cursor& cursor, size_t scratchStart, Value& value);

bool IsStringComparison(Cursor text);

struct StringComparison {
    Op op = Op::None;  // None if the operator is not one for strings.
    bool ignoresCase = false;

    // 1 or 0.
    double operator()(const char* left, const char* right) const;
};

// Reads the operator that IsStringComparison has seen.
StringComparison ScanStringComparison(Cursor& cursor);

// Compares the text in `value` with the string expression behind the operator, giving 1 or 0.
Error CompareStrOperands(MacroContext& context, Cursor& cursor, Value& value);
