// Opens and closes the dialogs that the engine runs.
//
//     DialogSlot& slot = GetDialogSlot(kWatchWindowId);
//     slot.owner = WatchWindowCallback;
//     ShowModelessDialog(parent, slot, "MAKCOM");
//
// The named templates are in resources/dialogs.rc.
#pragma once

#include "dialogs/engine/dialog_slot.h"

// The creation parameter is the dialog's slot.
INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// True after OK. A dialog that cannot be created counts as cancelled.
bool RunModalDialog(HWND parent, DialogSlot& slot, const char* templateName);

// Creates the slot's window, or brings forward the one that it has. Null on failure.
HWND ShowModelessDialog(HWND parent, DialogSlot& slot, const char* templateName);

// Cancels the dialog. The window goes when messages are next dispatched.
void CloseDialogWindow(DialogSlot& slot);
