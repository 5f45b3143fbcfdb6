// Consoles: editor windows in which Enter executes the caret's line, or writes its value below it.
//
// The usual one is the file Console.txt beside the program, so that its lines are kept.
#pragma once

#include <string>
#include <string_view>

class EditWindow;

std::string ConsoleFilePath();

// With Shift held, an empty console without a file.
void OpenConsoleWindow();

// Only if Console.txt is open.
void AppendConsoleText(std::string_view text);

// False if the character is to be typed as usual.
bool HandleConsoleKey(EditWindow& window, char key);
