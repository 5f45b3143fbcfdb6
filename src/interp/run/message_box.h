// The message box of error reports and of the built-ins that must not flood the screen.
#pragma once

#include <array>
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

// The caption of OkBox, YesNoBox and the input dialogs. TestSetParam changes it for good, from any
// thread: a text in place, which is never without its end, so that no thread reads freed memory.
inline constexpr size_t kBoxCaptionRoom = 32;  // With the end of the text.
inline std::array<char, kBoxCaptionRoom> g_BoxCaption{"Macro"};
inline std::string BoxCaption() { return g_BoxCaption.data(); }
