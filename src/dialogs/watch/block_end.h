// The way from the first line of a block to its end, for a reader of the macro.
#pragma once

// Moves the active editor's caret to the line that closes the block in which it stands: the EndLoop
// of a Loop line, the EndDialog of a BeginDialog line, else the next ElseIf, Else or EndIf.
void FindBlockStart(int caretOffset);
