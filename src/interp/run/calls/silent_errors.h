// Runs macro code so that an error in it is handed back instead of shown: Val, TryStr, StrExecute.
#pragma once

#include <functional>

#include "base/error.h"
#include "interp/run/context.h"

// Gives the error that `work` returned or that was reported while it ran. Afterwards the run goes
// on from where it was, with the loops and calls that it had.
Error CatchErrors(MacroContext& context, const std::function<Error()>& work);
