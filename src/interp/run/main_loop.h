// The main loop: read a line, execute it or pass over it, keep the windows alive.
//
// No statement moves through the text itself. It changes the context's read position or its skip
// state, and the loop acts on that when it reads the next line.
#pragma once

#include <string_view>

#include "interp/run/context.h"

// Runs a fresh context from the start of its text or from a label, until it ends or is stopped.
void RunMacro(MacroContext& context, std::string_view label);

// Continues at a label, or starts the search for it if the run has not passed it yet.
void JumpToLabel(MacroContext& context, LabelId label);

// Runs the function that OpenCall has just entered until it has left its call level.
// However that ends, the call depth, the read position and the skip state are as before the call.
// The error is Stopped if the run has ended or a silent error has ended the statement,
// UndefinedFunction if there is no such function, and ReadCallAgain if there is none but the name
// before its dot is now a library's variable, so that the call is to be read again.
Error RunCalledFunction(MacroContext& context);

// Ends the macro after this line. A called one returns to its caller.
void EndMacro(const MacroContext& context);

// Makes the macro's text end here. The IDE then keeps the run, so that it can be looked at.
void PauseAtEnd(MacroContext& context);
