// The part of a document that a window shows: a grid of character cells and two scroll bars.
#pragma once

#include "editor/style_sheet.h"

struct Cell {
    int column = 0;
    int line = 0;

    friend bool operator==(Cell, Cell) = default;
};

class Viewport {
public:
    Viewport(HWND window, const StyleSheet& styles) : window_(window), styles_(styles) {}

    Cell Origin() const { return origin_; }  // the cell in the top left corner
    int PageLines() const;
    int PageColumns() const;

    POINT CornerOf(Cell cell) const;
    int LineAt(int y) const;
    double ColumnAt(int x) const;
    void InvalidateLine(int line) const;

    // Says how far the text reaches.
    void SetExtent(int columns, int lines);

    void ScrollTo(Cell origin);
    void ScrollBy(int columns, int lines) {
        ScrollTo({origin_.column + columns, origin_.line + lines});
    }
    void Reveal(Cell cell);
    void OnScrollBar(int bar, int request);
    void OnWheel(int delta);

private:
    void UpdateBar(int bar, int extent, int page, int position) const;

    HWND window_;
    const StyleSheet& styles_;
    Cell origin_;
    int columns_ = 0;
    int lines_ = 1;
    int wheelRest_ = 0;  // fine wheels and touch pads send fractions of a line
};
