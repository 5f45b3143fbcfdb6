// What the engine makes of WM_COMMAND.
//
// A number is not read while it is being typed, but with the next command of any other kind: when
// the field loses the focus, or Enter or a button is pressed.
#pragma once

#include "dialogs/engine/dialog_slot.h"

// Calls `reportChange` for every value that changes, with DialogValues::change filled in. False if
// the command is left to the caller, as OK and Cancel are when they end the dialog.
bool OnDialogCommand(DialogSlot& slot, const DialogMessage& command,
                     const std::function<void()>& reportChange);
