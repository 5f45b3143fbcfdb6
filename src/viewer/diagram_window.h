// A diagram: any number of curves in one frame, scaled so that all their points fit.
#pragma once

#include <memory>

#include "viewer/axis.h"
#include "viewer/plot_window.h"
#include "viewer/samples.h"

class DiagramWindow : public PlotWindow {
public:
    explicit DiagramWindow(int number) : PlotWindow(number, "Plot") {}

    // For the curves that follow. Without x values they are drawn over 0, 1, 2, ...
    void SetXValues(std::optional<Samples> values, bool logarithmic);
    void AddCurve(Samples values, Flags<CurveFlag> flags, uint32_t colour);

private:
    struct Curve {
        std::shared_ptr<const Samples> x;
        Samples y;
        COLORREF colour;

        size_t Size() const { return x ? std::min(x->size(), y.size()) : y.size(); }
        DataPoint At(size_t i) const { return {x ? (*x)[i] : static_cast<double>(i), y[i]}; }
    };

    struct Drawing {
        std::vector<Curve> curves;
        Extent x;
        Extent y;
        size_t automaticColours = 0;
    };

    void Paint(HDC dc) override;
    std::optional<DataPoint> DataAt(POINT point) const override;
    void PaintAxes(HDC dc);
    void PaintCurve(HDC dc, const Curve& curve) const;
    POINT PixelOf(DataPoint point) const;

    std::shared_ptr<const Samples> nextX_;
    bool nextXIsLogarithmic_ = false;
    bool nextCurveJoins_ = false;
    Drawing drawing_;
    Axis xAxis_;
    Axis yAxis_;
    RECT frame_{};  // as last painted; curves reach all four of its edges
};
