// Drawing with GDI without leaks and without flicker.
#pragma once

#include "platform/handle.h"

// Keeps an object selected into a device context until the end of the scope.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
    ~ScopedSelect() { SelectObject(dc_, previous_); }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The device context of the screen, for measuring.
class ScreenDc {
public:
    ScreenDc() = default;
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    ~ScreenDc() { ReleaseDC(nullptr, dc_); }

    HDC Get() const { return dc_; }

private:
    const HDC dc_ = GetDC(nullptr);
};

// One answer to WM_PAINT: drawn off screen, and shown in one piece at the end of the scope.
class BufferedPaint {
public:
    explicit BufferedPaint(HWND window);
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;
    ~BufferedPaint();

    HDC Dc() const { return dc_; }
    const RECT& Area() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
    GdiObject<HBITMAP> bitmap_;
};

constexpr int Width(const RECT& rect) { return rect.right - rect.left; }
constexpr int Height(const RECT& rect) { return rect.bottom - rect.top; }

// The client coordinates that a mouse message carries; they are negative left of the window.
constexpr POINT MousePoint(LPARAM lParam) {
    return {static_cast<short>(lParam), static_cast<short>(lParam >> 16)};
}

RECT ClientRect(HWND window);
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
