// Relative mouse mode, in which only the movement of the mouse counts.
//
// The pointer is hidden and put back to one point after every move, so it never meets the edge of
// the screen. Dragging a scroll bar with the right button uses this, and so does GrabCursor.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win32.h"

constexpr UINT WM_RELEASE_MOUSE = 0x8000;  // Also ends relative mode.
constexpr UINT WM_CAPTURE_MOUSE = 0x8001;
constexpr UINT WM_START_RELATIVE_MOUSE = 0x8002;
constexpr UINT WM_SET_RETURN_POINT = 0x8003;  // In lParam.

struct MouseAxis {
    int32_t movement = 0;  // The sum of all moves.
    int64_t position = 0;  // The same, but kept within the limits.
    int64_t min = INT16_MIN;
    int64_t max = INT16_MAX;

    void Limit(int64_t lowest, int64_t highest) {
        min = lowest;
        max = highest;
    }
};

struct RelativeMouse {
    bool active = false;
    bool captured = false;
    bool moved = false;  // Whoever acts on a move clears this.
    MouseAxis x, y;
    POINT centre{};
    POINT returnPoint{};  // Where the pointer appears again.
    DWORD lastMoveTick = 0;
};

inline RelativeMouse g_RelativeMouse;

// Acts on the four messages above, on WM_MOUSEMOVE and on WM_CAPTURECHANGED.
void MouseCaptureProc(HWND window, UINT message, LPARAM lParam = 0);
