// The backgrounds of dialogs and their controls.
//
// A colour code is 0x00BBGGRR, or one of a few special values: 0 and -3 leave the colours to
// Windows, -1 is the colour of buttons, -2 a light beige and -4 transparent.
#pragma once

#include <cstdint>

#include "dialogs/engine/dialog_slot.h"

// What an owner answers to WM_COLOR_QUERY after SetDialogBrushColor. With 0 the colour from the
// settings is used.
constexpr int kDialogColorChosen = 1;
constexpr int kControlColorChosen = 2;  // Only this one counts for edits.

// Chooses the background for the colour message that is being answered.
void SetDialogBrushColor(int32_t code);

bool IsColorMessage(UINT message);

// Null leaves the colours to Windows. A dialog has no slot yet while it is being created.
HBRUSH AnswerColorMessage(DialogSlot* slot, const DialogMessage& message);
