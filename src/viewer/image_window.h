// An image in its window.
//
// The caller writes into `image` at leisure; the window shows a copy, made by Update.
#pragma once

#include "viewer/image.h"
#include "viewer/plot_window.h"

class ImageWindow : public PlotWindow {
public:
    explicit ImageWindow(int number) : PlotWindow(number, "Image") {}

    void Update();
    void SetZoom(double zoom);
    void Fit();

    Image image;
    Colouring colouring;

private:
    void Paint(HDC dc) override;
    std::optional<DataPoint> DataAt(POINT point) const override;
    void OnHover(DataPoint pixel) const override;
    SIZE Zoomed(SIZE size) const;

    std::vector<uint32_t> shown_;
    SIZE shownSize_{};
    double zoom_ = 1;  // negative: fill the window
};
