// Reports: all that there is to say about a value, written into the IDE's Data window and, while a
// macro has it open, to the console.
#pragma once

#include <string_view>

#include "interp/run/context.h"
#include "interp/run/display_flags.h"

// `title` is the expression that gave the value.
void ShowValueReport(const MacroContext& context, const Value& value, std::string_view title,
                     Flags<Display> flags);

// Appends the text as it is.
void PrintToDataWindow(std::string_view text, Flags<Display> flags = {});

void ClearDataWindow();
