/*
 * Shows a rendered copy of an image, scaled from the top left corner of the window. Update makes
 * the copy, and Paint and DataAt use nothing else, so the image may change in between. Both take
 * the size on screen from Zoomed, which keeps the pixel reported under the mouse in step with the
 * picture.
 */
#include "viewer/image_window.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/painting.h"
#include "viewer/mouse_report.h"

namespace {

constexpr double kMaxSideOnScreen = 1 << 20;

}  // namespace

void ImageWindow::Update() {
    // If Render runs out of memory, the old copy and its size still belong together.
    shown_ = Render(image, colouring);
    shownSize_ = {image.width, image.height};
    Repaint();
}

void ImageWindow::SetZoom(double zoom) {
    if (zoom != 0 && std::isfinite(zoom)) zoom_ = zoom;
}

void ImageWindow::Fit() {
    // With a negative zoom the picture follows the window, so there is no size to fit to.
    if (image.width == 0 || zoom_ < 0) return;
    const SIZE size = Zoomed({image.width, image.height});
    SetClientSize({std::min<LONG>(size.cx, GetSystemMetrics(SM_CXVIRTUALSCREEN)),
                   std::min<LONG>(size.cy, GetSystemMetrics(SM_CYVIRTUALSCREEN))});
}

SIZE ImageWindow::Zoomed(SIZE size) const {
    if (zoom_ < 0) return {Client().right, Client().bottom};
    const auto zoomed = [this](LONG side) {
        // At least 1, so that a tiny zoom leaves something to see and DataAt a divisor: 640 at
        // 0.001 gives 0.64, hence 1.
        return std::lround(std::clamp(side * zoom_, 1.0, kMaxSideOnScreen));
    };
    return {zoomed(size.cx), zoomed(size.cy)};
}

void ImageWindow::Paint(HDC dc) {
    FillSolid(dc, Client(), GetSysColor(COLOR_BTNFACE));
    if (shown_.empty()) return;
    // The negative height tells GDI that the top row comes first.
    const BITMAPINFO format{{.biSize = sizeof(BITMAPINFOHEADER),
                             .biWidth = shownSize_.cx,
                             .biHeight = -shownSize_.cy,
                             .biPlanes = 1,
                             .biBitCount = 32}};
    const SIZE size = Zoomed(shownSize_);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, size.cx, size.cy, 0, 0, shownSize_.cx, shownSize_.cy, shown_.data(),
                  &format, DIB_RGB_COLORS, SRCCOPY);
}

std::optional<DataPoint> ImageWindow::DataAt(POINT point) const {
    const SIZE size = Zoomed(shownSize_);
    const RECT picture{0, 0, size.cx, size.cy};
    if (shown_.empty() || !PtInRect(&picture, point)) return std::nullopt;
    // For 100 pixels shown 300 wide, x = 299 gives 99.67 and so pixel 99, the last one.
    return DataPoint{std::floor(static_cast<double>(point.x) * shownSize_.cx / size.cx),
                     std::floor(static_cast<double>(point.y) * shownSize_.cy / size.cy)};
}

void ImageWindow::OnHover(DataPoint pixel) const {
    if (!g_InfoWindow) return;
    const auto x = static_cast<int>(pixel.x);
    const auto y = static_cast<int>(pixel.y);
    if (g_InfoMode == InfoMode::AsMessage) {
        // The image number is in the high word of wParam; lParam has x in its low word and y in
        // its high word.
        PostMessageA(g_InfoWindow, WM_PLOT_CURSOR, MAKEWPARAM(0, Number()), MAKELPARAM(x, y));
    } else {
        SetWindowTextA(g_InfoWindow, (std::to_string(x) + ',' + std::to_string(y)).c_str());
    }
}
