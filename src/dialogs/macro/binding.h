// Carries values between the controls of a macro dialog and the variables that are bound to them.
#pragma once

#include "dialogs/macro/macro_dialog.h"

// Gets the controls of a new window ready.
void PrepareDialogControls(MacroDialog& dialog);

// Shows the variables. It stops at a variable that is gone or has become another kind, which for a
// text is reported.
void UpdateDialogControls(MacroDialog& dialog);

// Stores a number in the variable of a control, if it has one.
void SetControlVar(MacroDialog& dialog, int id, double value);

// Stores what the engine has reported as changed.
void StoreChange(MacroDialog& dialog, ValueChange change);
