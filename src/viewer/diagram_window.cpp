/*
 * Collects curves and paints them over a grid with labelled axes. X values are set first and
 * shared by the curves added after them; each added curve widens the drawing's extents, from which
 * both axes are rebuilt. Painting has to do the axes before the curves, because the axes' labels
 * decide the frame, and the frame is what turns data into pixels. The same frame serves afterwards
 * to turn a pixel back into data.
 */
#include "viewer/diagram_window.h"

#include <cmath>

#include "platform/gui/painting.h"
#include "viewer/curve_tracer.h"

namespace {

constexpr COLORREF kCurveColours[] = {RGB(0, 90, 200),  RGB(215, 40, 30),  RGB(20, 150, 50),
                                      RGB(240, 140, 0), RGB(140, 60, 180), RGB(0, 160, 170),
                                      RGB(130, 85, 50)};
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kGrid = RGB(230, 230, 230);
constexpr COLORREF kInk = RGB(70, 70, 70);
constexpr uint32_t kColourBits = 0xFFFFFF;

constexpr int kMargin = 8;
constexpr int kTickLength = 4;
constexpr int kTickDistanceY = 28;
constexpr int kMinTickDistanceX = 48;

bool IsFinite(DataPoint point) { return std::isfinite(point.x) && std::isfinite(point.y); }

SIZE TextSize(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

int WidestLabel(HDC dc, const std::vector<Tick>& ticks) {
    int widest = 0;
    for (const Tick& tick : ticks) widest = std::max<int>(widest, TextSize(dc, tick.label).cx);
    return widest;
}

void PaintLabel(HDC dc, int x, int y, UINT alignment, const std::string& text) {
    SetTextAlign(dc, alignment);
    TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
}

}  // namespace

// Curves already added keep the samples they share, since a new set is allocated here and the old
// one is not altered. Without values, later curves get a null pointer for x.
void DiagramWindow::SetXValues(std::optional<Samples> values, bool logarithmic) {
    if (values && logarithmic) TakeLogarithms(*values);
    nextX_ = values ? std::make_shared<Samples>(std::move(*values)) : nullptr;
    nextXIsLogarithmic_ = logarithmic;
}

void DiagramWindow::AddCurve(Samples values, Flags<CurveFlag> flags, uint32_t colour) {
    const bool adds = flags.Has(CurveFlag::Add) && !flags.Has(CurveFlag::Init);
    // A curve joins the drawing if it adds or if the one before it had Plus; otherwise it starts
    // afresh. Init overrules Add, but not an earlier Plus.
    if (!nextCurveJoins_ && !adds) drawing_ = {};
    nextCurveJoins_ = flags.Has(CurveFlag::Plus);

    if (flags.Has(CurveFlag::LogY)) TakeLogarithms(values);
    // 0 asks for the next colour of the palette; the eighth automatic curve gets the first one
    // again. The count lives in the drawing and restarts with it. Black needs a bit above the
    // lower 24, which the mask then removes.
    if (colour == 0) colour = kCurveColours[drawing_.automaticColours++ % std::size(kCurveColours)];
    drawing_.curves.push_back({nextX_, std::move(values), colour & kColourBits});

    const Curve& curve = drawing_.curves.back();
    for (size_t i = 0; i < curve.Size(); ++i) {
        const DataPoint point = curve.At(i);
        // One infinite value would stretch the axis beyond use. The point stays in the curve,
        // where PaintCurve makes a gap of it.
        if (!IsFinite(point)) continue;
        drawing_.x.Include(point.x);
        drawing_.y.Include(point.y);
    }
    xAxis_ = Axis(drawing_.x, nextXIsLogarithmic_);
    yAxis_ = Axis(drawing_.y, flags.Has(CurveFlag::LogY));
    Repaint();
}

void DiagramWindow::Paint(HDC dc) {
    FillSolid(dc, Client(), kPaper);
    PaintAxes(dc);
    for (const Curve& curve : drawing_.curves) PaintCurve(dc, curve);
}

// The frame takes what room the labels leave.
void DiagramWindow::PaintAxes(HDC dc) {
    const ScopedSelect font(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kInk);
    const int lineHeight = TextSize(dc, "0").cy;

    frame_.top = kMargin + lineHeight / 2;
    // At least one pixel is kept here and for the right edge, so that even a tiny window has a
    // frame that is not empty.
    frame_.bottom = std::max(Client().bottom - kMargin - lineHeight - kTickLength, frame_.top + 1);
    const auto yTicks = yAxis_.Ticks(Height(frame_) / kTickDistanceY);
    // The frame's width is not known yet, so the widest label is estimated with ticks for the
    // whole window. The ticks to be painted are chosen below, once the frame is fixed.
    const int xLabelWidth = WidestLabel(dc, xAxis_.Ticks(Client().right / kMinTickDistanceX));
    frame_.left = kMargin + std::max(WidestLabel(dc, yTicks) + 2 * kTickLength, xLabelWidth / 2);
    frame_.right = std::max(Client().right - kMargin - xLabelWidth / 2, frame_.left + 1);
    // Labels 60 wide need 60 + 16 = 76 pixels per tick; labels 20 wide would need 36 and get the
    // minimum of 48.
    const int xTickDistance = std::max(xLabelWidth + 2 * kMargin, kMinTickDistanceX);

    for (const Tick& tick : xAxis_.Ticks(Width(frame_) / xTickDistance)) {
        const int x = PixelOf({tick.value, yAxis_.ValueAt(0)}).x;
        FillSolid(dc, {x, frame_.top, x + 1, frame_.bottom}, kGrid);
        FillSolid(dc, {x, frame_.bottom + 1, x + 1, frame_.bottom + 1 + kTickLength}, kInk);
        PaintLabel(dc, x, frame_.bottom + kTickLength + 2, TA_CENTER, tick.label);
    }
    for (const Tick& tick : yTicks) {
        const int y = PixelOf({xAxis_.ValueAt(0), tick.value}).y;
        FillSolid(dc, {frame_.left, y, frame_.right, y + 1}, kGrid);
        FillSolid(dc, {frame_.left - kTickLength, y, frame_.left, y + 1}, kInk);
        PaintLabel(dc, frame_.left - 2 * kTickLength, y - lineHeight / 2, TA_RIGHT, tick.label);
    }
    // Curves may touch the pixels at frame_.right and frame_.bottom, and a rectangle excludes its
    // far edges, so + 2 puts the border just outside them.
    const RECT border{frame_.left - 1, frame_.top - 1, frame_.right + 2, frame_.bottom + 2};
    SetDCBrushColor(dc, kInk);
    FrameRect(dc, &border, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void DiagramWindow::PaintCurve(HDC dc, const Curve& curve) const {
    CurveTracer tracer(dc, curve.colour);
    for (size_t i = 0; i < curve.Size(); ++i) {
        const DataPoint point = curve.At(i);
        IsFinite(point) ? tracer.Add(PixelOf(point)) : tracer.Lift();
    }
    // The tracer holds back its last column and points until it is lifted, so without this the end
    // of the curve would be missing.
    tracer.Lift();
}

// Adding 0.5 before the cast rounds to the nearest pixel: a fraction of 0.25 over a width of 202
// gives 50.5, thus 51. Pixels count downwards, so y is taken off the bottom.
POINT DiagramWindow::PixelOf(DataPoint point) const {
    return {frame_.left + static_cast<int>(xAxis_.FractionOf(point.x) * Width(frame_) + 0.5),
            frame_.bottom - static_cast<int>(yAxis_.FractionOf(point.y) * Height(frame_) + 0.5)};
}

std::optional<DataPoint> DiagramWindow::DataAt(POINT point) const {
    // Also keeps the divisions below from dividing by zero. A point outside the frame is not
    // refused but continues the axis beyond its ends.
    if (IsRectEmpty(&frame_)) return std::nullopt;
    return DataPoint{xAxis_.ValueAt(static_cast<double>(point.x - frame_.left) / Width(frame_)),
                     yAxis_.ValueAt(static_cast<double>(frame_.bottom - point.y) / Height(frame_))};
}
