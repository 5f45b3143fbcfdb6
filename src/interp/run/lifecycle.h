// The interpreter's start and end, and those of a run.
//
// A run is one top-level macro with all that it calls. What the built-in families acquire during a
// run they give back through g_Lifecycle (hooks.h).
#pragma once

#include <memory>
#include <string_view>

#include "interp/run/context.h"

// Reads [Settings] and the language tables, and starts the protocol. Call it once g_Host is set, on
// the thread that will run the macros.
Error InitInterpreter();
void ShutdownInterpreter();

// Runs a macro from its start or from a label, and cleans up after it. The macro's own errors are
// reported as they happen; only a failure to start is returned.
Error RunMacroText(std::shared_ptr<MacroText> text, std::string_view label = {});

// The context in which to evaluate text from outside: that of the running macro, or else that of an
// empty one, whose variables last until the next run starts.
MacroContext& RunEmptyMacro();

inline bool HasMacroVariables() { return g_Run.currentMacro && g_Run.currentMacro->locals; }

// Gives a fresh context its text, and tables where it has none, and makes it the current one.
Error EnterMacro(MacroContext& context, std::shared_ptr<MacroText> text);

// Makes the context the one that runs now: code outside it, and the program's folder of the running
// macro, see this one. A called macro's caller becomes current again when it ends.
void MakeCurrent(MacroContext& context);

// Cleans up after a run that a fault has thrown off the stack.
void AbandonRun();
