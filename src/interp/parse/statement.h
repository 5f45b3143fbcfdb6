// Executes one logical line: assignments and keyword statements, chained by "," or ":".
#pragma once

#include "interp/run/context.h"
#include "interp/values/language_tables.h"

// The line must stay where it is until this returns. An error is returned, not reported; the text
// to show with it is then in Evaluator::failedStmt. `last` receives the command that ran last.
Error ExecLine(stmacrocontext& context, Cursor line, Command* last = nullptr);

// The same, but the results of the line's statements belong to the scope that is open already, so
// that the caller can look at Evaluator::lastResult.
Error ExecLineInScope(stmacrocontext& context, Cursor line, Command* last = nullptr);

// All that matters of a line while lines are passed over: its first keyword. That is None for an
// assignment and for anything unknown, and DoIf for an If that has its statement on the same line.
struct SkippedLine {
    Cursor text = nullptr;
    Command command = Command::None;
    Cursor parameters = nullptr;
};
Error ScanSkippedLine(Cursor line, SkippedLine& skipped);

// Runs only that keyword: a Label or Function, or an ElseIf, which runs as an If.
Error ExecSkippedKeyword(stmacrocontext& context, const SkippedLine& skipped);

// The offset of the running statement within its line, for the editor's selection.
inline int g_StmtOffset = 0;
