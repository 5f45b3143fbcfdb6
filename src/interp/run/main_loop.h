// The main loop: read a line, execute it or pass over it, keep the windows alive.
#pragma once

#include "interp/run/context.h"

// Continues at a label, or starts the search for it if the run has not passed it yet.
void JumpToLabel(stmacrocontext& context, LabelId label);

enum class CallOutcome {
    Returned,
    Stopped,       // The run has ended, or a silent error has ended the statement.
    Undefined,     // There is no such function.
    LibraryBound,  // There is none, but the name before its dot is now a library's variable.
};

// Runs the function that StartUserFunction has just entered until it has left its call level.
// However that ends, the call depth, the read position and the skip state are as before the call.
CallOutcome RunCalledFunction(stmacrocontext& context);
