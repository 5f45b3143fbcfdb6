// What the engine does for list boxes and combo boxes.
#pragma once

#include "dialogs/engine/dialog_slot.h"

// Fills the combo boxes for which the owner has supplied a ListCombo.
void FillDialogCombos(DialogSlot& slot);

// True if the choice in one of those may have changed.
bool OnListComboCommand(DialogSlot& slot, const DialogMessage& command);

// Keeps the left and right arrow keys from moving the selection, unless the list box has columns.
void SwallowArrowKeys(HWND list);
