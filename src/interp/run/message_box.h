// The message box of error reports and of the built-ins that must not flood the screen.
#pragma once

#include <string>

#include "platform/win32.h"

// The button that was pressed, or 0 if the box was not shown: because three are open, or because
// the same text was closed within the last half second. MB_ICONHAND counts as an error of the
// running macro, shown or not.
int ShowMessageBox(const std::string& text, const std::string& caption, UINT style);

// For when a box may have been left by force, and its count with it.
void ResetMessageBoxNesting();

// Lets the next box appear even if it repeats the last.
void ForgetLastMessageBox();
