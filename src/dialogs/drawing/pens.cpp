/*
 * Makes pens from packed codes and draws single lines with the pen selected in the device context.
 */
#include "dialogs/drawing/pens.h"

GdiObject<HPEN> MakePen(uint32_t code) {
    constexpr int kFirstStyleCode = 0xF0, kStyleMask = 0x7;
    const int top = code >> 24;
    if (top < kFirstStyleCode) return GdiObject<HPEN>(CreatePen(PS_SOLID, top, PenColour(code)));
    const int style = top & kStyleMask;
    // Styles past PS_DASHDOTDOT become solid: 0xF2 gives PS_DOT, 0xF7 gives PS_SOLID.
    return GdiObject<HPEN>(
        CreatePen(style <= PS_DASHDOTDOT ? style : PS_SOLID, 1, PenColour(code)));
}

void DrawLine(HDC dc, POINT from, POINT to) {
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}
