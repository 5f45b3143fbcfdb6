// The RichText controls of macro dialogs.
//
// Reading one out is slow, so typing only marks it, and it is read back into its variable when it
// loses the focus or the macro asks. A variable that held plain text gets plain text, any other
// RTF.
#pragma once

#include <string>

#include "platform/win32.h"

// The word in the link colour that was clicked last, until the macro has read it.
inline std::string g_LinkWord;

// Makes the control notice typing, and the mouse over links.
void PrepareRichText(HWND control);

// The contents as RTF.
std::string GetRichText(HWND control);

// Takes RTF or plain text, and then reads the control back.
void ShowRichText(HWND control, const std::string& text);

enum class ReadBack { IfPending, Always };
void ReadRichTextControl(HWND control, ReadBack when);
