// Macros that start other macros.
//
// A request takes effect when the line that made it is done, so the statements chained behind it
// run first. The callee then runs in a context and a main loop of its own.
#pragma once

#include <cstdint>

#include "interp/run/calls/macro_request.h"
#include "interp/run/context.h"

// From a command string a call runs at once. Without a running macro, and for StartMacro at the top
// level, the present run ends and a new one is started through the run commands.
void RequestMacroStart(MacroRequest request);

// The text that a request means. Null if it cannot be loaded, which the user has been shown.
std::shared_ptr<MacroText> LoadRequestedText(const MacroRequest& request);

// Loads the macro of the context's pending request now, without a box. If it cannot be loaded, the
// request is dropped, the run goes on and the error is LibraryNotFound.
Error PreloadRequestedMacro(MacroContext& context);

// Runs a called macro to its end and continues the caller, unless the run was stopped.
void RunCalledMacro(MacroContext& caller, MacroRequest request);

// The same to answer the caller's pending function call, which is left pending if the macro has no
// function of the request's label.
void RunMacroForFunction(MacroContext& caller, MacroRequest request);

// The depth of the macro and its pending request, as !MacroStat shows them.
uint16_t MacroNestingWord(const MacroContext& context);
