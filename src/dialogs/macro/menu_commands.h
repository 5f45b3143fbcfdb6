// The last menu item or accelerator that was chosen in a macro dialog, which !Menue reads.
#pragma once

#include "platform/win32.h"

void NoteMenuCommand(HWND dialog, UINT command);
