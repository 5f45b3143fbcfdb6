// The frame of a diagram: two axes with ticks, labels and grid lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32.h"

// The values at both ends of an axis, and its length in pixels.
struct ScaleAxis {
    int length;
    double low;
    double high;
};

struct ScaleFrame {
    POINT origin;  // The bottom left corner.
    ScaleAxis x;
    ScaleAxis y;  // Without an extent, the frame is left out too.
    uint32_t pen;
    uint32_t gridPen;
    size_t unitLength;  // The characters to leave free behind each label of the x axis.
};

// The labels have the font and the text colours of the device context.
void DrawScaleFrame(HDC dc, const ScaleFrame& frame);

// The largest 1, 2 or 5 times a power of ten that does not exceed the value, with the value's sign.
// 1 for 0, and for what is too large to have ticks.
double NiceTickStep(double value);
