#include "editor/viewport.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLeftMargin = 4;
constexpr UINT kDefaultWheelLines = 3;

}  // namespace

int Viewport::PageLines() const {
    return std::max<int>(Height(ClientRect(window_)) / styles_.Cell().cy, 1);
}

int Viewport::PageColumns() const {
    return std::max<int>((Width(ClientRect(window_)) - kLeftMargin) / styles_.Cell().cx, 1);
}

POINT Viewport::CornerOf(Cell cell) const {
    const SIZE size = styles_.Cell();
    return {kLeftMargin + (cell.column - origin_.column) * size.cx,
            (cell.line - origin_.line) * size.cy};
}

int Viewport::LineAt(int y) const {
    return origin_.line + static_cast<int>(std::floor(static_cast<double>(y) / styles_.Cell().cy));
}

double Viewport::ColumnAt(int x) const {
    return origin_.column + static_cast<double>(x - kLeftMargin) / styles_.Cell().cx;
}

void Viewport::InvalidateLine(int line) const {
    if (line < origin_.line || line > origin_.line + PageLines()) return;
    const int top = CornerOf({0, line}).y;
    const RECT strip{0, top, ClientRect(window_).right, top + styles_.Cell().cy};
    InvalidateRect(window_, &strip, FALSE);
}

void Viewport::SetExtent(int columns, int lines) {
    columns_ = columns + 1;  // the caret may stand behind the longest line
    lines_ = lines;
    ScrollTo(origin_);
}

void Viewport::ScrollTo(Cell origin) {
    origin.column = std::clamp(origin.column, 0, std::max(columns_ - PageColumns(), 0));
    origin.line = std::clamp(origin.line, 0, std::max(lines_ - PageLines(), 0));
    if (origin != origin_) InvalidateRect(window_, nullptr, FALSE);
    origin_ = origin;
    UpdateBar(SB_HORZ, columns_, PageColumns(), origin_.column);
    UpdateBar(SB_VERT, lines_, PageLines(), origin_.line);
}

// A step over the edge scrolls by that step. A jump puts its target in the middle, where the
// lines around it can be seen.
void Viewport::Reveal(Cell cell) {
    if (Width(ClientRect(window_)) == 0) return;
    Cell origin = origin_;
    origin.line = std::clamp(origin.line, cell.line - PageLines() + 1, cell.line);
    if (std::abs(origin.line - origin_.line) > 2) origin.line = cell.line - PageLines() / 2;
    if (cell.column < origin.column || cell.column >= origin.column + PageColumns()) {
        origin.column = cell.column < PageColumns() ? 0 : cell.column - PageColumns() * 2 / 3;
    }
    columns_ = std::max(columns_, cell.column + 1);
    if (origin != origin_) ScrollTo(origin);
}

void Viewport::OnScrollBar(int bar, int request) {
    SCROLLINFO info{.cbSize = sizeof info, .fMask = SIF_ALL};
    GetScrollInfo(window_, bar, &info);
    Cell origin = origin_;
    int& position = bar == SB_VERT ? origin.line : origin.column;
    switch (request) {
        case SB_LINEUP: --position; break;
        case SB_LINEDOWN: ++position; break;
        case SB_PAGEUP: position -= info.nPage; break;
        case SB_PAGEDOWN: position += info.nPage; break;
        case SB_TOP: position = 0; break;
        case SB_BOTTOM: position = info.nMax; break;
        case SB_THUMBTRACK: position = info.nTrackPos; break;
    }
    ScrollTo(origin);
}

void Viewport::OnWheel(int delta) {
    UINT linesPerNotch = kDefaultWheelLines;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
    wheelRest_ += delta * static_cast<int>(std::min<UINT>(linesPerNotch, PageLines()));
    ScrollBy(0, -wheelRest_ / WHEEL_DELTA);
    wheelRest_ %= WHEEL_DELTA;
}

// The bars never disappear, so that the page keeps its size while the text changes.
void Viewport::UpdateBar(int bar, int extent, int page, int position) const {
    const SCROLLINFO wanted{.cbSize = sizeof wanted,
                            .fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                            .nMax = std::max(extent, page) - 1,
                            .nPage = static_cast<UINT>(page),
                            .nPos = position};
    SCROLLINFO shown{.cbSize = sizeof shown, .fMask = SIF_ALL};
    GetScrollInfo(window_, bar, &shown);
    if (shown.nMax != wanted.nMax || shown.nPage != wanted.nPage || shown.nPos != wanted.nPos) {
        SetScrollInfo(window_, bar, &wanted, TRUE);
    }
}
