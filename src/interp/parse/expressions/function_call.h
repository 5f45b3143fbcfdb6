// Calls inside expressions, and calls that are statements.
#pragma once

#include "interp/parse/expressions/operators.h"
#include "interp/parse/keyword.h"
#include "interp/values/str_scratch.h"
#include "interp/values/value.h"

// Whether the name at `text` is written like a call: an operand follows it, or it is a method.
bool LooksLikeCall(Cursor text, Place place);

// Evaluates the call at the cursor. If the name is no function and no bracket follows, the value
// is Undefined and the cursor stays, since the name may be a variable.
Error EvalCall(MacroContext& context, Cursor& cursor, Value& value);

// Parses the parameters of a built-in or an external function, and runs it.
Error ParseAndCall(MacroContext& context, const Keyword& keyword, Cursor& cursor, bool isStatement,
                   Value& result);

// The text between the brackets of a user function's call.
Error ScanArguments(Cursor& cursor, std::string_view& arguments);

// Gives back the scratch space of a call's parameters, and moves a text result down into it.
void KeepOnlyResult(StrScratch& scratch, size_t usedBefore, Value& result);
