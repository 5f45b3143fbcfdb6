// The condition that is tested before every line. Breakpoints are such a condition, too:
// "$!LineNumber=4 or !LineNumber=12".
#pragma once

#include <string_view>

#include "interp/run/context.h"

// A text without one of the marks $ % > ~ in front is taken as a '$' condition. The empty text
// removes the condition. Leaves open which document it belongs to.
void SetBreakCondition(RunState& run, std::string_view text);

// Keeps the condition for further runs of this document.
void BindBreakCondition(RunState& run, std::string_view path);

// Removes a condition that was not set for the active editor's document.
void DropForeignBreakCondition(RunState& run);

// These two are the user's, from the watch window and the editor, and change the condition of
// the interpreter thread's run.

// Lets the user edit the condition with `addition` behind it, or `addition` alone. False for Cancel
// and while the dialog is open already.
bool SetStopCondDialog(std::string_view addition = {}, bool showCurrent = true);

// Offers the condition with a breakpoint on this line added, or as it is if it has one there.
void ToggleBreakpoint(int lineNumber);

// Asks for a pause if the condition holds.
void TestBreakCondition(MacroContext& context);
