// Executes one logical line: assignments and keyword statements, chained by "," or ":".
#pragma once

#include "interp/parse/statement_forms.h"
#include "interp/run/context.h"
#include "interp/values/language_tables.h"

// The line must stay where it is until this returns. An error is returned, not reported; the text
// to show with it is then in the error record of the evaluator. `last` receives the command that
// ran last. `behindLine` is where the line ends in its source: to a dot-space line, ";" begins no
// comment.
Error ExecLine(MacroContext& context, Cursor line, Command* last = nullptr, Cursor behindLine = "");

// The same, but the results of the line's statements belong to the scope that is open already, so
// that the caller can look at Evaluator::lastResult.
Error ExecLineInScope(MacroContext& context, Cursor line, Command* last = nullptr,
                      Cursor behindLine = "");

// Goes on with a line whose statements before `next` have been executed already.
struct NextStatement {
    Cursor text;
    bool isChained = false;
    Command command = Command::None;  // If it is known to begin with this built-in,
    Cursor parameters = nullptr;      // and they stand here.
};
Error ExecRestOfLine(MacroContext& context, Cursor line, const NextStatement& next,
                     Cursor behindLine);

// Runs only the keyword of a line that is passed over: a Label or Function, or an ElseIf, which
// runs as an If.
Error ExecSkippedKeyword(MacroContext& context, const SkippedLine& skipped);
