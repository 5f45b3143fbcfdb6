// The condition that is tested before every line. Breakpoints are such a condition, too:
// "$!LineNumber=4 or !LineNumber=12".
#pragma once

#include <string_view>

#include "interp/run/context.h"

// The setters come from the user, the hosts and SetStopCond alike, and change the condition of the
// interpreter thread's run.

// A text without one of the marks $ % > ~ in front is taken as a '$' condition. The empty text
// removes the condition. Leaves open which document it belongs to.
void SetBreakCondition(std::string_view text);

// Keeps the condition for further runs of this document.
void BindBreakCondition(std::string_view path);

// Removes a condition that was not set for the active editor's document.
void DropForeignBreakCondition();

// Lets the user edit the condition with `addition` behind it, or `addition` alone. False for Cancel
// and while the dialog is open already.
bool SetStopCondDialog(std::string_view addition = {}, bool showCurrent = true);

// Offers the condition with a breakpoint on this line added, or as it is if it has one there.
void ToggleBreakpoint(int lineNumber);

// Asks for a pause if the condition holds.
void TestBreakCondition(MacroContext& context);
