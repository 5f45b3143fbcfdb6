#include "dialogs/engine/relative_mouse.h"

#include <algorithm>
#include <utility>

#include "platform/gui/painting.h"

namespace {

POINT CentreInside(HWND window) {
    constexpr POINT kPreferred{320, 200};
    RECT frame{};
    GetWindowRect(window, &frame);
    return {std::max(std::min(kPreferred.x, frame.right - 1), frame.left),
            std::max(std::min(kPreferred.y, frame.bottom - 1), frame.top)};
}

void Capture(HWND window) {
    SetCapture(window);
    g_RelativeMouse.captured = true;
}

void Start(HWND window) {
    RelativeMouse& mouse = g_RelativeMouse;
    Capture(window);
    if (!std::exchange(mouse.active, true)) {
        GetCursorPos(&mouse.returnPoint);
        ShowCursor(FALSE);
        const POINT centre = CentreInside(window);
        SetCursorPos(centre.x, centre.y);
        GetCursorPos(&mouse.centre);  // The window may reach beyond the screen.
    }
    mouse.x.Limit(INT16_MIN, INT16_MAX);
    mouse.y.Limit(INT16_MIN, INT16_MAX);
}

void Release() {
    RelativeMouse& mouse = g_RelativeMouse;
    if (std::exchange(mouse.active, false)) {
        SetCursorPos(mouse.returnPoint.x, mouse.returnPoint.y);
        ShowCursor(TRUE);
    }
    if (std::exchange(mouse.captured, false)) ReleaseCapture();
}

void Advance(MouseAxis& axis, int distance) {
    axis.movement += distance;
    axis.position = std::max(std::min(axis.position + distance, axis.max), axis.min);
}

void TakeMovement(HWND window) {
    RelativeMouse& mouse = g_RelativeMouse;
    for (MSG queued; PeekMessageA(&queued, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);) {
        if (queued.message != WM_QUIT) continue;
        PostQuitMessage(static_cast<int>(queued.wParam));
        break;
    }
    POINT pointer = mouse.centre;
    GetCursorPos(&pointer);
    if (pointer.x == mouse.centre.x && pointer.y == mouse.centre.y) return;

    SetCursorPos(mouse.centre.x, mouse.centre.y);
    Advance(mouse.x, pointer.x - mouse.centre.x);
    Advance(mouse.y, pointer.y - mouse.centre.y);
    mouse.lastMoveTick = GetTickCount();
    mouse.moved = true;
}

}  // namespace

void MouseCaptureProc(HWND window, UINT message, LPARAM lParam) {
    switch (message) {
        case WM_RELEASE_MOUSE: return Release();
        case WM_CAPTURE_MOUSE: return Capture(window);
        case WM_START_RELATIVE_MOUSE: return Start(window);
        case WM_SET_RETURN_POINT: g_RelativeMouse.returnPoint = MousePoint(lParam); return;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != window) g_RelativeMouse.captured = false;
            return;
        case WM_MOUSEMOVE:
            if (g_RelativeMouse.active) TakeMovement(window);
            return;
    }
}
