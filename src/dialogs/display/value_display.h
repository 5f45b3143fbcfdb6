// Shows the value of an expression that a user has typed or selected, or that a macro prints.
//
// An expression may have switches in front, such as \x for hexadecimal. It is evaluated quietly, so
// that looking at a name does not create it. Its value can go to three places: the text that is
// returned, the watch window's output box, and a report.
#pragma once

#include <string>
#include <string_view>

#include "base/error.h"
#include "dialogs/display/output_box.h"
#include "interp/run/display_flags.h"

struct ShownValue {
    std::string text;      // Empty after an error, which has been reported.
    Flags<Display> flags;  // As the switches have left them.
};

// In the context of the running macro, or else of the empty one. `box` may be null.
ShownValue ShowValue(std::string_view expression, OutputBox* box, Flags<Display> flags);

// Executes a command string, or shows it if it is an expression, begins with "?" or calls a
// function. Behind ">" or ":" it is only executed. The error of a command is stored, not reported.
ShownValue ExecAndShow(std::string_view text, OutputBox* box, Flags<Display> flags, Error& error);

// Reports an expression's value at once, as the debugger does for a selection: in short unless
// both Shift keys are held.
void ShowSelectedValue(std::string_view expression);
