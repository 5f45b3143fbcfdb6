#include "platform/gui/painting.h"

BufferedPaint::BufferedPaint(HWND window) : window_(window) {
    const HDC screen = BeginPaint(window, &paint_);
    dc_ = CreateCompatibleDC(screen);
    bitmap_.Reset(CreateCompatibleBitmap(screen, Width(Area()), Height(Area())));
    SelectObject(dc_, bitmap_.Get());
    SetWindowOrgEx(dc_, Area().left, Area().top, nullptr);
}

BufferedPaint::~BufferedPaint() {
    const RECT& area = Area();
    BitBlt(paint_.hdc, area.left, area.top, Width(area), Height(area), dc_, area.left, area.top,
           SRCCOPY);
    DeleteDC(dc_);
    EndPaint(window_, &paint_);
}

RECT ClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}
