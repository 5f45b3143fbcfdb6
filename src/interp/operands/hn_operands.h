// Hn numbers as operands of expressions.
//
// An Hn operand is an Array whose block has the element type Hn. What the operators and functions
// mean is in algorithms/hn/values; here their operands are fetched and their results put into the
// temporary pool.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "algorithms/hn/values/elementary.h"
#include "algorithms/hn/values/value.h"
#include "interp/dispatch.h"
#include "interp/invocation.h"
#include "interp/parse/expressions/operators.h"
#include "interp/values/hn_block.h"

// Runs Hn arithmetic and gives its error, if any. Work that takes long keeps the windows alive and
// can be stopped, so macro code may have run afterwards: fetch every operand before computing.
Error ComputeHn(const std::function<void()>& work);

// A copy of an Hn operand or of a real number; anything else fails the computation with
// WrongDataType. For use inside ComputeHn.
HnOperand FetchHnOperand(const Value& value);

// Puts a result into a block of the pool; a plain number needs none.
Error MakeHnOperand(TempArrayPool& pool, const HnOperand& result, Value& value);

// Computes the value that a function returns.
Error ReturnHn(Invocation& invocation, const std::function<HnOperand()>& work);

// A literal that begins with 0h. The cursor stands at the zero.
Error HnParseLiteral(MacroContext& context, Cursor& cursor, Value& value);

// Makes a real scalar an Hn operand.
Error NumberToHn(MacroContext& context, Value& value);

// left = left op right, where at least one is an Hn number. A comparison gives a plain 1 or 0.
Error HnBinaryOp(MacroContext& context, Operator what, Value& left, Value& right);

// The Hn form of a function, which its topic file registers beside its handler. A function
// registered twice is a clash, as in RegisterBuiltins.
struct HnForm {
    Command function;
    HnFunction form;
};

void RegisterHnForms(std::span<const HnForm> forms);

// A function that gives for an Hn number what HnElemFunction cannot compute registers a handler of
// its own for one, which finds the number as its first parameter.
void RegisterHnHandlers(std::span<const Builtin> handlers);

// A function whose first or second parameter is an Hn number; the first is one by now. Nothing if
// it has neither an Hn handler nor an Hn form, and is to be evaluated on the doubles.
std::optional<Error> HnElemFunction(Invocation& invocation);

// The text that a #-format gives. `digits` is the format's width; 0 means all.
std::string HnFormatText(const VectorBlock& number, bool hexadecimal, int digits);
