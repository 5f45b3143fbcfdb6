// What can be told about a statement from its text alone, without running anything.
#pragma once

#include "interp/parse/expressions/operators.h"
#include "interp/values/language_tables.h"

// What stands behind the target of an assignment.
struct AssignmentSign {
    enum class Kind { None, Convert, KeepKind, Compound, Append };

    Kind kind = Kind::None;
    Operator what;  // Of a compound assignment.
    Cursor value = nullptr;
};

// `targetEnd` is the end of the name that the statement begins with (ScanVarRefExtent).
AssignmentSign ScanAssignmentSign(Cursor statement, Cursor targetEnd);

// Behind `If`: where the statement begins that follows a bracketed condition on the same line.
// Null if there is none, and the If opens a block.
Error FindOneLineStatement(Cursor condition, Cursor& statement);

constexpr bool MustBeFirstInLine(Command command) {
    return command == Command::If || command == Command::ElseIf || command == Command::Else ||
           command == Command::EndIf;
}

constexpr bool MustBeLastInLine(Command command) {
    return MustBeFirstInLine(command) || command == Command::DoIf;
}

// All that matters of a line while lines are passed over: its first keyword. That is None for an
// assignment and for anything unknown, and DoIf for an If that has its statement on the same line.
struct SkippedLine {
    Cursor text = nullptr;
    Command command = Command::None;
    Cursor parameters = nullptr;
};
Error ScanSkippedLine(Cursor line, SkippedLine& skipped);
