// For tests that work with real windows.
#pragma once

#include <optional>
#include <vector>

#include "platform/gui/painting.h"
#include "platform/gui/window_text.h"
#include "platform/handle.h"

using MemoryDc = UniqueHandle<HDC, DeleteDC>;

inline void PumpMessages() {
    for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// A window manager answers each change of a shown window's place or size late, and until it has
// answered them all, Wine may take an earlier size back for a while. Pumps messages until the
// condition holds or some seconds have passed; the test then checks as usual, without pumping in
// between, since the next message may change the size again.
template <typename Condition>
void WaitFor(Condition condition) {
    constexpr DWORD kPatienceMs = 5000, kPollMs = 10;
    const ULONGLONG end = GetTickCount64() + kPatienceMs;
    for (PumpMessages(); !condition() && GetTickCount64() < end; PumpMessages()) Sleep(kPollMs);
}

// The client area of a window as it is shown now. Given a size, waits for the window to have it
// and to be painted in it.
class Snapshot {
public:
    explicit Snapshot(HWND window, std::optional<SIZE> size = std::nullopt)
        : area_(SettledArea(window, size)), pixels_(area_.right * area_.bottom) {
        const HDC screen = GetDC(window);
        const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, area_.right, area_.bottom));
        const MemoryDc copy(CreateCompatibleDC(screen));
        {
            const ScopedSelect selected(copy.Get(), bitmap.Get());
            BitBlt(copy.Get(), 0, 0, area_.right, area_.bottom, screen, 0, 0, SRCCOPY);
        }
        BITMAPINFO format{{sizeof(BITMAPINFOHEADER), area_.right, -area_.bottom, 1, 32}};
        GetDIBits(screen, bitmap.Get(), 0, area_.bottom, pixels_.data(), &format, DIB_RGB_COLORS);
        ReleaseDC(window, screen);
    }

    COLORREF At(int x, int y) const {
        const RGBQUAD pixel = pixels_.at(y * area_.right + x);
        return RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue);
    }

    std::vector<POINT> Find(COLORREF colour) const {
        std::vector<POINT> points;
        for (int y = 0; y < area_.bottom; ++y) {
            for (int x = 0; x < area_.right; ++x) {
                if (At(x, y) == colour) points.push_back({x, y});
            }
        }
        return points;
    }

    bool Has(COLORREF colour) const { return !Find(colour).empty(); }

    int Width() const { return area_.right; }

private:
    // A window may still have to handle the change of its size.
    static RECT SettledArea(HWND window, std::optional<SIZE> size) {
        WaitFor([&] {
            const RECT area = ClientRect(window);
            return !size || (area.right == size->cx && area.bottom == size->cy);
        });
        return ClientRect(window);
    }

    RECT area_;
    std::vector<RGBQUAD> pixels_;
};
