// Operators and functions on scalars that carry an extended copy.
//
// The operators are computed here. A function computes in 80 bits only where its topic file has
// registered a form for it; the others take the double.
#pragma once

#include <optional>
#include <span>

#include "interp/dispatch.h"
#include "interp/invocation.h"
#include "interp/parse/expressions/operators.h"

// left = left op right in 80 bits. False if the operator has no such form; nothing has changed
// then.
bool R80Operation(Operator what, Value& left, const Value& right);

// The function of the call in 80 bits. Nothing if its ordinary handler is to take the call.
std::optional<Error> R80Function(Invocation& invocation);

// The form in 80 bits of a function of one number, and of one of two. The second may decline, and
// leave the call to the handler.
using R80Routine = R80 (*)(R80);
using R80PairRoutine = std::optional<R80> (*)(R80 x, R80 y);

// A function's forms in 80 bits, which its topic file registers beside its handler. Either may be
// null. A function registered twice is a clash, as in RegisterBuiltins.
struct R80Form {
    Command function;
    R80Routine ofOne = nullptr;
    R80PairRoutine ofTwo = nullptr;
};

void RegisterR80Forms(std::span<const R80Form> forms);

// What R80Function computes for a function of one parameter; null where the handler computes it.
R80Routine R80FormOf(Command function);
