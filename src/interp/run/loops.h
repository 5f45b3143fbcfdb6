// The passes of a macro's loops, for the commands that end or leave them and for the planned lines
// that run those commands without taking their parameters apart.
#pragma once

#include "base/error.h"
#include "interp/run/context.h"

// EndLoop: the next pass of the innermost loop, or the line behind it after the last.
Error EndLoopPass(MacroContext& context);

// BreakLoop and Continue, whose condition, if they have one, holds.
Error LeaveLoopPass(MacroContext& context, bool continues);
