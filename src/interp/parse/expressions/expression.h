// The expression evaluator: recursive descent straight over the text.
//
// One evaluator serves numbers, arrays and texts. What an expression turns out to be is told by
// the kind of its value, and every part of it is evaluated exactly once, from left to right.
#pragma once

#include <string_view>

#include "base/flags.h"
#include "interp/parse/expressions/operators.h"
#include "interp/run/context.h"
#include "interp/values/value.h"

enum class Want : uint8_t {
    Operand = 0x01,      // A vector becomes an array operand even when it stands alone.
    NewVariable = 0x02,  // An unknown name at the start is made a variable, as in subscripts.
    TextPiece = 0x04,    // One piece of a string expression: stop before "+" and comparisons.
};
DECLARE_FLAGS(Want);

// Evaluates as much as its extent allows and leaves the cursor behind it and the following blanks.
// The value can be of any kind, Undefined included.
Error EvalExpr(MacroContext& context, Cursor& cursor, ExpressionExtent extent, Value& value,
               Flags<Want> want = {});

// The same where only a number or an array operand will do.
Error EvalOperand(MacroContext& context, Cursor& cursor, ExpressionExtent extent, Value& value,
                  Flags<Want> want = {});

// The rest of EvalExpr, for the caches, which may have evaluated a part already: the first
// operand, which `value` holds, stands in front of the cursor, and its evaluation began when the
// scratch area was used up to `scratchStart`. ContinueOperators goes on behind a later operand.
Error ContinueExpr(MacroContext& context, Cursor& cursor, ExpressionExtent extent,
                   size_t scratchStart, Value& value, Flags<Want> want = {});
Error ContinueOperators(MacroContext& context, Cursor& cursor, ExpressionExtent extent,
                        Value& value);

// left = left op right, for scalars and array operands of every kind.
Error ApplyExtBinaryOp(MacroContext& context, Operator what, Value& left, Value& right);

// Turns a Block or an object Variable into a scalar (if it has one element) or an array operand.
Error ObjectToNumber(MacroContext& context, Value& value);

enum class ExprText : uint32_t {
    DecimalComma = 0x02,  // A comma between two digits is a decimal point.
    Quiet = 0x04,
    MayCreate = 0x08,     // Lifts Quiet, also that of the caller.
    ReportErrors = 0x10,  // Otherwise they only show in the status.
    WholeText = 0x20,     // Text behind the expression is an error.
};
DECLARE_FLAGS(ExprText);

// Evaluates a numeric expression that is given as a text of its own, as Val and number fields do.
// On failure the value is 0. `status`, if given, and !Error receive 0 or 0x8000 + the code; the
// code itself is returned only with ReportErrors.
Error EvalExprText(MacroContext& context, std::string_view text, Flags<ExprText> options,
                   Value& value, double* status = nullptr);
