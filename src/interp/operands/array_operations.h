// Where the evaluator hands over when an operand is an array or an Hn number.
#pragma once

#include <optional>

#include "interp/invocation.h"
#include "interp/parse/expressions/operators.h"

// left = left op right. At least one of the two is an Array; the other may be a scalar.
Error MArrayOperation(MacroContext& context, Operator what, Value& left, Value& right);

Error NegateArray(MacroContext& context, Value& operand);

// The postfix apostrophe.
Error TransposeArray(MacroContext& context, Value& operand);

// [1, 2; 3, 4]. The cursor stands at "[" and is left directly behind "]".
Error ParseMatrixLiteral(MacroContext& context, Cursor& cursor, Value& value);

// A function whose first or second parameter is an array. Nothing if its ordinary handler is to
// take the call after all.
std::optional<Error> MArrayFunction(Invocation& invocation);
