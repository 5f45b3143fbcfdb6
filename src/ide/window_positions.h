// Windows open where they were the last time, each known by a name.
//
// The positions are read from the section [Windows] of Quodra.ini when first needed, followed in
// memory, and written back when the program ends: "x y width height state".
#pragma once

#include <string>

#include "platform/win32.h"

// A minimised window changes nothing, and a maximised one keeps its last normal rectangle.
void SaveWindowPos(HWND window, const std::string& name, bool closedByUser = false);

// Moves and sizes the window, so that enough of it is on the screen to take hold of.
void RestoreWindowPos(HWND window, const std::string& name);

void WriteWindowPositions();

// From the lParam of WM_WINDOWPOSCHANGED.
bool HasMovedOrResized(LPARAM change);
