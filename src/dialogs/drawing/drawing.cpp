// Curves and scales in a device context that the macro holds.

#include <cstring>

#include "dialogs/builtins.h"
#include "dialogs/drawing/pens.h"
#include "dialogs/drawing/scale_frame.h"
#include "dialogs/macro/macro_dialog.h"
#include "interp/dispatch.h"
#include "interp/values/vector_views.h"
#include "platform/gui/painting.h"

namespace {

HDC DeviceContext(const Invocation& invocation, int k) {
    return reinterpret_cast<HDC>(invocation.Int64(k));
}

// The elements of a vector as distances in pixels.
class ScaledVector {
public:
    ScaledVector(VectorBlock* block, double scale)
        : elements_(ElementsOf(block)), scale_(std::clamp(scale, -kMaxScale, kMaxScale)) {}

    const ElementView& Elements() const { return elements_; }
    int32_t operator[](int64_t index) const { return RoundToInt(elements_.Get(index) * scale_); }

private:
    static constexpr double kMaxScale = 32767;

    ElementView elements_;
    double scale_;
};

// The elements that are drawn. However long the vector is, they are no more than a few thousand.
struct Samples {
    Samples(const ScaledVector& vector, int64_t count, int64_t start) : first(start) {
        constexpr int64_t kMaxPoints = 4048;
        const int64_t length = std::min(count, vector.Elements().count - start);
        end = length > 1 ? start + length : start;
        step = (end - first) / kMaxPoints + 1;
    }

    int64_t first;
    int64_t end;
    int64_t step;
};

// A pixel column needs only four points: the first, the two extremes and the last.
void AddPoint(std::vector<POINT>& points, POINT point) {
    constexpr size_t kPerColumn = 4;
    if (points.size() <= kPerColumn || points.end()[-4].x != point.x)
        return points.push_back(point);
    LONG &least = points.end()[-3].y, &most = points.end()[-2].y, &last = points.back().y;
    std::tie(least, most) = std::minmax({least, most, last});
    last = point.y;
}

// DrawVector vector, x, y, width, count, start, scale, pen, device context
Error DrawVector(Invocation& invocation) {
    constexpr int64_t kTopEdge = -1, kBottomEdge = 1024;
    const ScaledVector values(invocation.Vector(0), invocation.Number(6));
    const Samples samples(values, invocation.Int(4), invocation.Int(5));
    const double xStep = invocation.Int(3) / (invocation.Int(4) - 1.0) * samples.step;

    std::vector<POINT> points;
    double x = invocation.Int(1);
    for (int64_t index = samples.first; index < samples.end; index += samples.step, x += xStep) {
        const LONG y =
            std::clamp(int64_t{invocation.Int(2)} - values[index], kTopEdge, kBottomEdge);
        AddPoint(points, {TruncToInt(x), y});
    }

    const HDC dc = DeviceContext(invocation, 8);
    const GdiObject<HPEN> pen = MakePen(invocation.UInt32(7));
    const ScopedSelect selected(dc, pen.Get());
    Polyline(dc, points.data(), static_cast<int>(points.size()));
    return Error::None;
}

// DrawVector2 x vector, y vector, x, y, count, start, x scale, y scale, pen, device context [,
// mode]
Error DrawVector2(Invocation& invocation) {
    const ScaledVector xs(invocation.Vector(0), invocation.Number(6)),
        ys(invocation.Vector(1), invocation.Number(7));
    const Samples samples(ys, invocation.Int(4), invocation.Int(5));
    const POINT origin{invocation.Int(2), invocation.Int(3)};
    const int mode = invocation.Int(10);
    if (mode < 0 || xs.Elements().count == 0) return Error::None;

    const HDC dc = DeviceContext(invocation, 9);
    const GdiObject<HPEN> pen = MakePen(invocation.UInt32(8));
    const ScopedSelect selected(dc, pen.Get());
    std::vector<POINT> line;
    for (int64_t index = samples.first; index < samples.end; index += samples.step) {
        const POINT point{origin.x + xs[index], origin.y - ys[index]};
        if (mode == 0) {
            line.push_back(point);
        } else if (ys.Elements().Get(index) != 0) {
            DrawLine(dc, {point.x, origin.y}, {point.x, point.y + 1});
        }
    }
    Polyline(dc, line.data(), static_cast<int>(line.size()));
    return Error::None;
}

enum class ScaleFlag : uint32_t { OwnBackground = 0x10000, XAxisOnly = 0x100000 };

// The labels get the background that the current dialog gives to its own texts.
void AdoptDialogColours(HDC dc) {
    const HWND dialog = GetMacroDialogWindow();
    SendMessageA(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(dialog));
}

// DrawScal x, y, width, height, x from, x to, y from, y to, pen, grid pen, device context
//          [, flags, x unit, y unit]
Error DrawScal(Invocation& invocation) {
    ScaleFrame frame{.origin = {invocation.Int(0), invocation.Int(1)},
                     .x = {invocation.Int(2), invocation.Number(4), invocation.Number(5)},
                     .y = {invocation.Int(3), invocation.Number(6), invocation.Number(7)},
                     .pen = invocation.UInt32(8),
                     .gridPen = invocation.UInt32(9),
                     .unitLength = std::strlen(invocation.Text(12))};
    const HDC dc = DeviceContext(invocation, 10);
    const auto flags = invocation.Options<ScaleFlag>(11);
    if (!dc) return Error::None;
    if (flags.Has(ScaleFlag::XAxisOnly)) frame.y.high = frame.y.low = 0;

    const COLORREF textColour = GetTextColor(dc);
    if (!flags.Has(ScaleFlag::OwnBackground)) AdoptDialogColours(dc);
    SetTextColor(dc, PenColour(frame.pen) != 0 ? PenColour(frame.pen) : textColour);
    DrawScaleFrame(dc, frame);
    SetTextColor(dc, textColour);
    return Error::None;
}

constexpr Builtin kDrawingBuiltins[] = {
    {Command::DrawScal, DrawScal},
    {Command::DrawVector, DrawVector},
    {Command::DrawVector2, DrawVector2},
};

}  // namespace

void RegisterDrawingBuiltins() { RegisterBuiltins(kDrawingBuiltins); }
