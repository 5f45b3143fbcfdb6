// What a line that is entered in a console means.
//
//   x = 6 * 7      a statement: executed
//   x + 1          anything else: its value is the result
//   ?x   >x        only a value, only a statement
//   \x 255         a value with display switches, which then stay on unless the line ends in ';'
//   \?   \0x70     shows and sets all the switches as a number; \0 resets them
//   .+   .-        the prompt on and off
//   = 43           a result: passed over
#pragma once

#include <string>
#include <string_view>

#include "interp/run/display_flags.h"

struct ConsoleState {
    Flags<Display> display = kConsoleDisplay;

    // Each new line begins with ". ", and texts are shown without quotes.
    bool prompts = false;
};

struct ConsoleAnswer {
    std::string result;  // to be written below the line
    bool keepsCaret = false;
};

// Reports its errors.
ConsoleAnswer EvaluateConsoleLine(std::string_view line, ConsoleState& state);
