// Two aids for reading a macro: the way to the end of a block, and help on a word.
#pragma once

#include <string_view>

// Moves the active editor's caret to the line that closes the block in which it stands: the EndLoop
// of a Loop line, the EndDialog of a BeginDialog line, else the next ElseIf, Else or EndIf.
void FindBlockStart(int caretOffset);

// Of a call, the name is enough. The empty word shows the contents.
void ShowHelp(std::string_view word);
