// Passes over the lines of a branch that is not taken, a loop that was left or a label search.
//
// Only a line's first keyword is looked at. Labels and functions still learn their positions, so
// that everything before the read position is known.
#pragma once

#include "interp/parse/statement_forms.h"
#include "interp/run/context.h"

// In a branch that is not taken, most lines can be dismissed by their first two letters.
bool MattersWhileSkipping(const SkipState& skip, Cursor line);

// Whether a line with this keyword ends the skip of a branch or a loop, or at least might.
bool DecidesSkip(const SkipState& skip, Command command);

// Such as `Label case[k]`, which may define another label each time that it is passed.
bool DefinesComputedLabel(const SkippedLine& skipped);

// Moves the context's skip state, and clears it if the next line is to be executed.
Error SkipLine(MacroContext& context, const SkippedLine& skipped);

// Follows the label search that a statement has just begun to its label, as the main loop would
// after the statement. Gives LabelNotFound at the end of the text.
Error FinishLabelSearch(MacroContext& context);
