// A scroll cross: two crossed scroll bars that together hold a point.
//
// The bars do not move. They post what the user does to the dialog as commands of the x bar, which
// a macro's callback can see as well: the low word of lParam is a CrossAction, with 0x100 added if
// the bar has a partner, and the high word is the size of a step.
#pragma once

#include "dialogs/engine/dialog_slot.h"

enum class CrossAction : uint8_t {
    Moved = 0,  // The mouse has moved in a relative drag.
    Clicked = 1,
    DragStarts = 2,
    StepX = 4,
    StepY = 5,
};

void PostCrossCommand(HWND bar, CrossAction action, int step = 0);

// Steps along the axis of the last arrow key or, after a mouse click, along that of the bar.
void PostCrossStep(HWND bar, int step);

// Give it the key of every WM_KEYDOWN, and 0 for a click.
void NoteArrowKey(WPARAM key);

// Lets a relative drag go as far as the bars' ranges, at `scale` pixels a unit.
void LimitMouseToCross(HWND bar);

// True if there is a change to report.
bool OnScrollCrossCommand(DialogSlot& slot, const DialogMessage& command);
