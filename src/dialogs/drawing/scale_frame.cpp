/*
 * Draws the axes of a diagram into a device context. For each axis that has an extent, Ticks turns
 * the range of values into pixel distances with labels, and FramePainter places these relative to
 * the frame's corner. The horizontal axis comes first, then the vertical one, and the border goes
 * last, over the ends of the grid lines. The label widths on screen are measured with the font
 * selected in the context.
 */
#include "dialogs/drawing/scale_frame.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "dialogs/drawing/pens.h"
#include "platform/gui/painting.h"

namespace {

constexpr int kTickLength = 3;
constexpr int kLabelGap = 4;

// Must hold before Ticks is built, which divides by the length and by a step derived from the
// range. A range may run downwards, with low above high.
bool HasExtent(const ScaleAxis& axis) {
    return axis.length != 0 && axis.low != axis.high && std::isfinite(axis.high - axis.low);
}

struct Tick {
    int distance;  // From the origin, in pixels.
    std::string label;
};

// Ticks at round values that lie at most `spacing` pixels apart.
class Ticks {
public:
    // The members are initialised in the order of their declaration, and each needs the one
    // before. For 0 to 10 over 400 pixels and a spacing of 100, a pixel is 0.025 units, and 2.5 is
    // rounded down to a step of 2, which is 80 pixels. With low at 3, the first tick is ceil(1.5)
    // * 2 = 4. On a falling axis the step is negative, so the ticks still run from low to high.
    Ticks(const ScaleAxis& axis, double spacing)
        : axis_(axis),
          unitsPerPixel_((axis.high - axis.low) / axis.length),
          step_(NiceTickStep(spacing * unitsPerPixel_)),
          first_(std::ceil(axis.low / step_)) {}

    double Spacing() const { return step_ / unitsPerPixel_; }

    // Adding 0 takes the sign from a zero.
    std::string Label(int k) const { return Format("%g", Value(k) + 0.0); }

    std::vector<Tick> All() const {
        constexpr int kMaxTicks = 100;
        std::vector<Tick> ticks;
        for (int k = 0; k < kMaxTicks; ++k) {
            const int distance = RoundToInt((Value(k) - axis_.low) / unitsPerPixel_);
            if (distance < 0 || distance > axis_.length) break;
            ticks.push_back({distance, Label(k)});
        }
        return ticks;
    }

private:
    // Multiplied afresh for each tick, so that rounding errors do not add up along the axis.
    double Value(int k) const { return (first_ + k) * step_; }

    ScaleAxis axis_;
    double unitsPerPixel_;
    double step_;
    double first_;
};

// Labels stand side by side on this axis, so its ticks move apart until those have room.
Ticks HorizontalTicks(const ScaleFrame& frame) {
    constexpr int kUsualSpacing = 100, kCharWidth = 8, kMargin = 12, kMaxTries = 10;
    double spacing = kUsualSpacing;
    // The spacing has to grow over several passes, as the step only jumps between round values. If
    // labels and unit need 100 pixels in the example of 80, the spacing goes 100, 128, 156, 184,
    // 212 before the step changes from 2 to 5 and gives 200 pixels. After the last try the ticks
    // are taken even if they are cramped.
    for (int tries = 0;; ++tries) {
        const Ticks ticks(frame.x, spacing);
        const size_t length = std::max(ticks.Label(0).size(), ticks.Label(1).size());
        const double lack = (frame.unitLength + length) * kCharWidth + kMargin - ticks.Spacing();
        if (lack <= 0 || tries == kMaxTries) return ticks;
        spacing += lack + kCharWidth;
    }
}

class FramePainter {
public:
    FramePainter(HDC dc, const ScaleFrame& frame)
        : dc_(dc),
          pen_(MakePen(frame.pen)),
          gridPen_(MakePen(frame.gridPen)),
          selected_(dc, pen_.Get()),
          area_{frame.origin.x, frame.origin.y - frame.y.length, frame.origin.x + frame.x.length,
                frame.origin.y} {}

    void PaintHorizontal(const Tick& tick) const {
        const LONG x = area_.left + tick.distance;
        const LONG width = WidthOf(tick.label);
        // Centred under the tick, but ending at most kLabelGap beyond the right edge. With the
        // edge at 500, a label 40 wide starts at 464 there, not at 480.
        const LONG left = std::min(x - width / 2, area_.right - width + kLabelGap);
        Write(left, area_.bottom + kLabelGap, tick.label);
        DrawLine(dc_, {x, area_.bottom + kTickLength}, {x, area_.bottom});
        // Ticks on the edges get no grid line, because the border runs there.
        if (x != area_.left && x != area_.right) PaintGrid({x, area_.bottom - 1}, {x, area_.top});
    }

    void PaintVertical(const Tick& tick) const {
        constexpr int kHalfLine = 8;
        const LONG y = area_.bottom - tick.distance;
        const bool onBaseLine = y == area_.bottom;
        // The bool counts as 1 and lifts the lowest label by a pixel.
        Write(area_.left - WidthOf(tick.label) - kLabelGap, y - kHalfLine - onBaseLine, tick.label);
        DrawLine(dc_, {area_.left - kTickLength, y}, {area_.left, y});
        if (!onBaseLine && y != area_.top) PaintGrid({area_.left + 1, y}, {area_.right, y});
    }

    void PaintBorder() const {
        const auto [left, top, right, bottom] = area_;
        const POINT corners[] = {
            {left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}};
        Polyline(dc_, corners, std::size(corners));
    }

private:
    LONG WidthOf(const std::string& text) const {
        SIZE size{};
        GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

    void Write(LONG x, LONG y, const std::string& text) const {
        // A label too wide for the space left of the axis starts at 0 instead of losing its first
        // characters.
        TextOutA(dc_, std::max<LONG>(x, 0), y, text.data(), static_cast<int>(text.size()));
    }

    void PaintGrid(POINT from, POINT to) const {
        const ScopedSelect selected(dc_, gridPen_.Get());
        DrawLine(dc_, from, to);
    }

    HDC dc_;
    GdiObject<HPEN> pen_;
    GdiObject<HPEN> gridPen_;
    // Declared after the pens so that it is destroyed before them: GDI does not delete a pen that
    // is still selected.
    ScopedSelect selected_;
    RECT area_;
};

}  // namespace

double NiceTickStep(double value) {
    constexpr double kTooLarge = 1e100;
    constexpr double kRoundingSlack = 1 + 1e-12;
    // The slack lets a value that rounding has left just under 1, 2 or 5 times a power still reach
    // it.
    const double size = std::abs(value) * kRoundingSlack;
    // Written as a negation so that NaN ends here too. The result is then 1, whatever the sign.
    if (!(size > 0 && size < kTooLarge)) return 1;
    // For 0.07 the power is 0.01 and the factor 5, which gives 0.05; -30 gives -20.
    const double power = std::pow(10.0, std::floor(std::log10(size)));
    const int factor = size >= 5 * power ? 5 : size >= 2 * power ? 2 : 1;
    return std::copysign(factor * power, value);
}

void DrawScaleFrame(HDC dc, const ScaleFrame& frame) {
    constexpr int kVerticalSpacing = 64;
    const FramePainter painter(dc, frame);
    if (HasExtent(frame.x)) {
        // All returns its vector by value, so the loop does not depend on the temporary Ticks.
        for (const Tick& tick : HorizontalTicks(frame).All()) painter.PaintHorizontal(tick);
    }
    if (!HasExtent(frame.y)) return;
    for (const Tick& tick : Ticks(frame.y, kVerticalSpacing).All()) painter.PaintVertical(tick);
    painter.PaintBorder();
}
