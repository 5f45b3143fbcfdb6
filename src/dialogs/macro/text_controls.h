// The controls of a macro dialog that are bound to strings.
#pragma once

#include <string>

#include "dialogs/macro/macro_dialog.h"

// In an edit with this style, a typed character replaces the one behind the caret.
constexpr DWORD kTypeoverStyle = 0x8000;

// A string that begins with the byte 1 or 2 stands in for a text that the macro moves by messages.
// It is neither shown nor filled, but 1 turns into 2 when the user does anything to the control.
bool IsPlaceholder(VarRef variable);
void TouchPlaceholder(VarRef variable);

// A string with room for one character is never shown, and receives only the first.
bool TakesOneCharacter(VarRef variable);

// Lifts the limit on the length of a multi-line text, and starts to watch the keys.
void PrepareTextControl(HWND control);

// Leaves a control that has this text alone, so that its caret stays where it is.
void ShowText(const MacroDialog& dialog, HWND control, const std::string& text);

// Copies what has been typed. If the string cannot hold it, the control gets its old text back.
void ReadTextControl(const MacroDialog& dialog, HWND control, VarRef variable);
