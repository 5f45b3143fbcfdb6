// Reads a name with its members and subscripts, and reads and writes what it refers to.
#pragma once

#include <string_view>

#include "interp/run/context.h"
#include "interp/values/reference.h"
#include "interp/values/value.h"

struct LookUp {
    // The kind that a new or only declared variable gets. An existing one keeps its own.
    VarKind kind = VarKind::Number;
    bool create = false;
    bool isOperand = false;  // It is only read, as part of an expression.
};

// Leaves the cursor behind the reference and the following blanks. A variable that does not exist
// and is not created is no error: the reference is then Missing.
Error ParseVarRef(MacroContext& context, Cursor& cursor, LookUp lookUp, Reference& reference);

// Where there is nothing to select from, as in a label or a declaration: evaluates the subscripts
// at the cursor, if any, and adds them to the name. With k = 2, `case[k + 1]` is named "case[3]".
Error AppendSubscripts(MacroContext& context, Cursor& cursor, std::string& name);

// ParseVarRef for a whole text that names one variable, as DDE and RPC clients send it.
Error FindVariable(MacroContext& context, std::string_view name, LookUp lookUp,
                   Reference& reference);

// The value as the evaluator sees it: strings and plain vectors come back as ValueKind::Variable.
Error ReadReference(MacroContext& context, const Reference& reference, Value& value);

// The operator &. The cursor stands behind it.
Error VarPtr(MacroContext& context, Cursor& cursor, void*& address);
