// The mouse pointer as macros see it: its place on the screen or, once GrabCursor has taken it, the
// sum of its movements.
#pragma once

#include "dialogs/engine/dialog_slot.h"

// For every message of a macro dialog.
void TrackCursor(HWND dialog, const DialogMessage& message);

void ReleaseGrabbedCursor();
