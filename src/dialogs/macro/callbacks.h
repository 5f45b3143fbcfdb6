// Macro code that Windows or a library calls.
//
// Four slots hold callbacks for window messages: each filters the messages of macro dialogs, or
// stands in front of the procedure of any window. Four more lie behind native functions whose
// addresses a macro can hand to a library.
#pragma once

#include <optional>

#include "dialogs/macro/macro_dialog.h"

// The answer for the engine, if a callback has kept the message from the dialog's own handling.
std::optional<int> RunMessageCallbacks(const MacroDialog& dialog, const DialogMessage& message);
