// What the drawing built-ins draw with: pens that a macro gives as one number.
#pragma once

#include <cstdint>

#include "platform/handle.h"

// The low 24 bits are the colour and the top byte the width. From 0xF0 on that byte gives the style
// of a thin line instead.
GdiObject<HPEN> MakePen(uint32_t code);

constexpr COLORREF PenColour(uint32_t code) { return code & 0xFFFFFF; }

// Without its last point.
void DrawLine(HDC dc, POINT from, POINT to);
