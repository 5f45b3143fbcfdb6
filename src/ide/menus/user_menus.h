// The menu items and keys that the user adds through ExtMenu.ini, and what they do.
#pragma once

#include "platform/win32.h"

// Reads the file, if the start folder has one, into this window's menu bar.
void SetupUserMenus(HWND mainWindow);

void RunUserMenuCommand(UINT id);

// True if the message is the press of a bound key, whose command has then been posted.
bool TranslateHotkey(const MSG& message);
