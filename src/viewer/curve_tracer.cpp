#include "viewer/curve_tracer.h"

#include <algorithm>

namespace {

// Some display drivers refuse very long polylines.
constexpr size_t kPointsPerCall = 4096;

}  // namespace

CurveTracer::CurveTracer(HDC dc, COLORREF colour)
    : dc_(dc), colour_(colour), pen_(dc, GetStockObject(DC_PEN)) {
    SetDCPenColor(dc, colour);
}

void CurveTracer::Add(POINT point) {
    if (column_ && column_->x == point.x) {
        column_->top = std::min(column_->top, point.y);
        column_->bottom = std::max(column_->bottom, point.y);
        column_->last = point.y;
        return;
    }
    CloseColumn();
    Append(point);
    column_ = {point.x, point.y, point.y, point.y};
}

void CurveTracer::Lift() {
    CloseColumn();
    if (line_.empty()) return;
    Flush();
    SetPixelV(dc_, line_.back().x, line_.back().y, colour_);  // GDI leaves out a line's last pixel
    line_.clear();
}

void CurveTracer::CloseColumn() {
    if (!column_) return;
    for (const LONG y : {column_->top, column_->bottom, column_->last}) {
        if (y != line_.back().y) Append({column_->x, y});
    }
    column_.reset();
}

void CurveTracer::Append(POINT point) {
    line_.push_back(point);
    if (line_.size() == kPointsPerCall) Flush();
}

// The last point stays, for the line to go on from.
void CurveTracer::Flush() {
    if (line_.size() > 1) Polyline(dc_, line_.data(), static_cast<int>(line_.size()));
    line_.erase(line_.begin(), line_.end() - 1);
}
