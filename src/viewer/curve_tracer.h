// Draws a line through any number of points.
//
// Of the points that follow each other in one pixel column only the first, the extremes and the
// last can be seen, so only those reach GDI.
#pragma once

#include <optional>
#include <vector>

#include "platform/gui/painting.h"

class CurveTracer {
public:
    CurveTracer(HDC dc, COLORREF colour);

    void Add(POINT point);

    // Ends the line. The next point starts a new one.
    void Lift();

private:
    struct Column {
        LONG x;
        LONG top;
        LONG bottom;
        LONG last;
    };

    void CloseColumn();
    void Append(POINT point);
    void Flush();

    HDC dc_;
    COLORREF colour_;
    ScopedSelect pen_;
    std::optional<Column> column_;
    std::vector<POINT> line_;
};
