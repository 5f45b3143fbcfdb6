// The passes of a macro's loops, for the commands that end or leave them and for the planned lines
// that run those commands without taking their parameters apart.
#pragma once

#include "base/error.h"
#include "interp/run/context.h"

// EndLoop: the next pass of the innermost loop, or the line behind it after the last.
Error EndLoopPass(MacroContext& context);

// BreakLoop and Continue, whose condition, if they have one, holds.
Error LeaveLoopPass(MacroContext& context, bool continues);

// After a Loop statement that failed, as its count could not be found: it has opened no loop, and
// its body is passed over as for a count below 1, so that its EndLoop leaves the loops around it
// alone. A command string that the user has typed leaves the macro's lines as they are.
Error PassOverFailedLoop(MacroContext& context, Error error);
