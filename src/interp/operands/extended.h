// Operators and functions on scalars that carry an extended copy.
#pragma once

#include <optional>

#include "interp/call.h"
#include "interp/parse/expressions/operators.h"

// left = left op right in 80 bits. False if the operator has no such form; nothing has changed
// then.
bool R80Operation(Operator what, Value& left, const Value& right);

// The function of the call in 80 bits. Nothing if its ordinary handler is to take the call.
std::optional<Error> R80Function(Call& call);

// What R80Function computes for a function of one parameter; null where the handler computes it.
using R80Routine = R80 (*)(R80);
R80Routine R80FormOf(Command function);
