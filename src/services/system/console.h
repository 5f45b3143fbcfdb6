// The text console, which a windowed program gets only when a macro asks for it.
//
// A program that was started with its output in a file, a pipe or a terminal uses that instead of
// opening a window, so a macro can serve as a filter in a script. The console closes with the run.
#pragma once

#include <string_view>

void OpenConsole();
void CloseConsole();
bool IsConsoleOpen();

// Opens the console if it is not open.
void ConsolePrint(std::string_view text);
