// Stores a value of any kind into a reference of any kind.
#pragma once

#include "interp/parse/expressions/operators.h"
#include "interp/run/context.h"
#include "interp/values/reference.h"
#include "interp/values/value.h"

enum class AssignMode {
    Convert,   // "=": the variable takes the kind of the value.
    KeepKind,  // ":=": the value is converted, and an object is copied member by member.
};

Error Assign(MacroContext& context, const Reference& target, Value& value,
             AssignMode mode = AssignMode::Convert);

// The kind that a variable gets when it is created for this value.
VarKind KindToHold(const Value& value);

// `target = expression` and `target += expression`. `cursor` stands behind the operator.
Error ExecAssignment(MacroContext& context, Cursor target, Cursor& cursor, AssignMode mode);

// Its second half, for a value that has been evaluated already.
Error AssignValue(MacroContext& context, Cursor target, Value& value, AssignMode mode);
Error ExecCompoundAssignment(MacroContext& context, Cursor target, Operator what, Cursor& cursor);

// Its second half, where the target held a number, which was read as `left` before the right side
// was evaluated to `right`.
Error CombineIntoNumber(MacroContext& context, Cursor target, Operator what, Value& left,
                        Value& right);
