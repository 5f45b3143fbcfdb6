// Hn numbers as operands of expressions.
#pragma once

#include <string>

#include "interp/run/context.h"
#include "interp/values/mcval.h"

// A literal that begins with 0h. The cursor stands at the zero.
Error HnParseLiteral(stmacrocontext& context, Cursor& cursor, MCVal& value);

// Sets `re` and `ext` of an Hn operand to the value of its number.
void HnToDouble(MCVal& operand);

// Makes a real scalar an Hn operand.
Error NumberToHn(stmacrocontext& context, MCVal& value);

// The text that a #-format gives. `digits` is the format's width; 0 means all.
std::string HnFormatText(const stvector& number, bool hexadecimal, int digits);
