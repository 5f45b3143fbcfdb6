// The right-button menu of an editor window: the debugger's commands, then those for editing.
#pragma once

#include "platform/win32.h"

class EditWindow;

// A click outside the selection moves the caret first.
void ShowContextMenu(EditWindow& window, POINT point);
