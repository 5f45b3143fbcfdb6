// Two more ways to drag a scroll bar.
//
// With the left button the thumb jumps to the mouse and follows it, in round numbers. With the
// right button the pointer vanishes and the thumb moves by what the mouse moves, finely enough to
// reach every position. A double click with the middle button switches both off and on.
#pragma once

#include "platform/win32.h"

void MakeBarDraggable(HWND bar);

// Whether a bar is being dragged with the right button.
bool IsRelativeDrag();
