// What the user does to a macro dialog, as the macro gets to know of it: in the bound variables, in
// the bits of !DlgEvent and !DlgFlags, and in !Menue.
#pragma once

#include "dialogs/engine/dialog_slot.h"

// The owner of the slots of all macro dialogs.
int MacroDialogCallback(DialogSlot& slot, const DialogMessage& message);
