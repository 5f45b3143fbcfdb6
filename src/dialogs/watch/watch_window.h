// The watch window: the debugger's small tool window, in which statements are executed and values
// looked at while a macro runs or pauses.
#pragma once

#include <string_view>

// Opens the window, or raises it, and has it evaluate the expression unless that is empty.
void ShowWatchWindow(std::string_view expression);
