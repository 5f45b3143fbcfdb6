// What the program that uses the viewer learns about the mouse.
#pragma once

#include "viewer/exports.h"

struct Click {
    int window = 0;
    double x = 0;
    double y = 0;
    int state = 0;
    int count = 0;  // of all clicks so far, so that a caller can tell a new one
};

inline Click g_LastClick;

// Who is told of the pixel under the mouse, and how.
inline HWND g_InfoWindow = nullptr;
inline InfoMode g_InfoMode = InfoMode::AsText;
