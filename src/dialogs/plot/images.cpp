/*
 * Brings images into a viewer window, either from a matrix or from a file. Both ways lead through
 * an ImagePlot, whose Create must come first and whose Show comes last; a matrix needs Fill in
 * between. After a matrix has been shown in the IDE, its data and window number stay in
 * g_CursorData and g_CursorWindow. ShowPlotCursor looks up the element under the mouse there,
 * until a file is loaded into the same window.
 */
#include "dialogs/plot/images.h"

#include "algorithms/images/pixels.h"
#include "base/numbers/number_display.h"
#include "base/numbers/number_text.h"
#include "dialogs/engine/control_ids.h"
#include "dialogs/engine/dialog_slot.h"
#include "dialogs/plot/viewer_library.h"
#include "interp/host.h"
#include "platform/gui/painting.h"

namespace {

// Stands for the ramp, or for blue, white and red if 0 lies in the middle of the values.
constexpr int kFittingPalette = 1;

struct ImageFormat {
    int width;
    int height;
    int bits;
};

// The steps that every image goes through, wherever its pixels come from.
class ImagePlot {
public:
    // Color= takes precedence over the number as the palette. The options are kept by reference
    // and must outlive this object.
    ImagePlot(const PlotOptions& options, ImageFormat format)
        : options_(options),
          format_(format),
          number_(options.imageWindow),
          isChild_(options.switches.Has(PlotSwitch::Child)),
          palette_(options.colour.value_or(options.number.value_or(kFittingPalette))),
          zoom_(options.zoom.value_or(Zoom{0})) {}

    // The window's style and zoom are settled before the image is made. Null from the viewer means
    // failure, and then neither Fill nor Show may follow.
    bool Create(Flags<ImageFlag> flags) {
        flags.Set(ImageFlag::Child, isChild_);
        isChild_ ? OpenAsChild(flags) : OpenOnItsOwn();
        pixels_ = CallPixola<uint8_t*>("pxImageNew", number_, options_.parent, format_.width,
                                       format_.height, format_.bits, flags);
        return pixels_ != nullptr;
    }

    bool Fill(ElementView elements) {
        const bool areWords = elements.type == ElemType::Int16 || elements.type == ElemType::UInt16;
        // Words are written to the pixels that pxImageNew gave. Other elements of a 16-bit image
        // go to the block that pxGetImg16Data returns, which may be null.
        if (format_.bits == 16 && !areWords)
            pixels_ = CallPixola<uint8_t*>("pxGetImg16Data", number_);
        if (!pixels_) return false;

        // Rows can be longer than their pixels. Five pixels of 24 bits take 15 bytes; if the
        // viewer reports 16, the rows are 16 bytes apart, and if it reports 0, they are 15 apart.
        const int64_t rowBytes =
            std::max<int64_t>(CallPixola("pxGetBytePerLine", number_, format_.width, 0),
                              int64_t{format_.width} * format_.bits / 8);
        PixelOptions how{options_.levels, options_.switches.Has(PlotSwitch::Rgb)};
        // Only these palettes have a use for 0 in the middle. FillPixels tells whether it came out
        // so, and ChooseColours then picks the palette by that.
        how.levels.centresZero =
            palette_ == kFittingPalette || Palette{palette_} == Palette::BlueWhiteRed;
        symmetric_ = FillPixels({pixels_, format_.width, format_.height, format_.bits, rowBytes},
                                elements, how);
        return true;
    }

    // Placing comes before fitting, because GrowToScreenEdge measures from where the window stands
    // now. "fit" wins over a given size. Without it, the window is fitted unless its size is to be
    // kept or it has just grown to the screen's edge.
    void Show() const {
        ChooseColours();
        if (options_.title) CallPixola("pxOpenImageWindow", number_, 0, Title());
        Place();
        if (options_.switches.Has(PlotSwitch::Fit)) {
            FitToImage();
        } else if (!options_.switches.Has(PlotSwitch::KeepSize) && !GrowToScreenEdge()) {
            FitToImage();
        }
        CallPixola("pxImageUpdate", number_, 0);
    }

private:
    const char* Title() const { return options_.title ? options_.title->c_str() : nullptr; }

    void SetZoom(double first, double second) const {
        CallPixola("pxSetWindowZoom", number_, first, second, 0);
    }

    void OpenAsChild(Flags<ImageFlag> flags) const {
        CallPixola("pxSetWindowStyle", number_, WS_CHILD);
        CallPixola("pxSetImageFlags", number_, flags);
        CallPixola("pxOpenImageWindow", number_, options_.parent, Title());
        // A zoom of 0 means that none was given, and a child then gets 1 in that direction.
        SetZoom(zoom_.first != 0 ? zoom_.first : 1, zoom_.second != 0 ? zoom_.second : 1);
    }

    void OpenOnItsOwn() const {
        const double usualSecond = options_.switches.Has(PlotSwitch::LacksContainer) ? 1 : 2;
        CallPixola("pxSetWindowStyle", number_, 0);
        // Without any zoom, the window's present one is left alone.
        if (zoom_.first == 0 && zoom_.second == 0) return;
        SetZoom(zoom_.first, zoom_.second != 0 ? zoom_.second : usualSecond);
    }

    void ChooseColours() const {
        constexpr double kUsualSecond = 0.1;
        const auto [first, second, mode] = options_.wordDisplay;
        // A negative first value means that no display range was chosen, and the high byte is
        // shown instead.
        if (format_.bits == 16 && first >= 0) {
            CallPixola("pxSetImg16Display", number_, mode, first,
                       second < 0 ? kUsualSecond : second);
        } else if (format_.bits == 16) {
            CallPixola("pxSetImg16Display", number_, kHighByteDisplay, 0.0, 0.0);
        }
        // For a picture from a file, Fill has not run, so symmetric_ is still false and the ramp
        // is taken.
        if (palette_ == kFittingPalette) {
            // A palette of -1 falls through both branches and leaves the viewer's palette as it
            // is.
            CallPixola("pxSetPalette", number_, symmetric_ ? Palette::BlueWhiteRed : Palette::Ramp);
        } else if (palette_ != -1) {
            CallPixola("pxSetPalette", number_, palette_);
        }
    }

    void Place() const {
        constexpr double kStretchToWindow = -1;
        // A size of 0 and -1, for instance, asks for a fitted window. The negative height is a
        // mark and is passed on as 0.
        const bool fits = options_.size.first == 0 && options_.size.second < 0;
        Flags<PlacementFlag> flags;
        flags.Set(PlacementFlag::Size, options_.HasSize());
        flags.Set(PlacementFlag::Fit, fits);
        flags.Set(PlacementFlag::Position, options_.HasPosition());
        if (flags.Empty()) return;
        CallPixola("pxSetWindowSizePos", number_, options_.size.first,
                   fits ? 0 : options_.size.second, options_.position.first,
                   options_.position.second, flags);
        // This zoom depends on the window's size, so it is set again now that the size has
        // changed.
        if (options_.HasSize() && zoom_.first == kStretchToWindow)
            SetZoom(zoom_.first, zoom_.second);
    }

    // A viewer with scroll bars finds the right size only when they are gone.
    void FitToImage() const {
        for (int pass = 0; pass < 2; ++pass) CallPixola("pxFitWindowSize", number_, 0, 0, 0);
    }

    // For a zoomed image that would reach beyond the screen. False if it would not.
    bool GrowToScreenEdge() const {
        RECT now;
        if (isChild_ || !GetWindowRect(CallPixola<HWND>("pxGetImgHWnd", number_), &now))
            return false;
        // With a zoom of 0 only the frame is left, so an image without a zoom counts as fitting
        // and does not grow. The first zoom value serves both directions.
        const double width = 2 * GetSystemMetrics(SM_CXFRAME) + format_.width * zoom_.first;
        const double height = 2 * GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
                              format_.height * zoom_.first;
        const double roomAcross = GetSystemMetrics(SM_CXFULLSCREEN) - now.left;
        const double roomDown = GetSystemMetrics(SM_CYFULLSCREEN) - now.top;
        const bool fitsOnScreen = width <= roomAcross && height <= roomDown;
        if (fitsOnScreen || (Width(now) >= width && Height(now) >= height)) return false;

        // The top left corner stays. With frames of 4, an image 1000 wide at zoom 2 needs 2008; if
        // the window starts at 100 on a screen of 1920, it gets 1820.
        CallPixola("pxSetWindowSizePos", number_, TruncToInt(std::min(width, roomAcross)),
                   TruncToInt(std::min(height, roomDown)), now.left, now.top,
                   PlacementFlag::Position | PlacementFlag::Size);
        return true;
    }

    const PlotOptions& options_;
    const ImageFormat format_;
    const int number_;
    const bool isChild_;
    const int palette_;
    const Zoom zoom_;
    // Belongs to the viewer and is not freed here.
    uint8_t* pixels_ = nullptr;
    bool symmetric_ = false;
};

// Complex data comes first, so "8" does not reduce it to 8 bits. Real data other than bytes gets
// 16 bits unless a switch says otherwise.
int BitsFor(const PlotData& data, const PlotOptions& options) {
    if (data.IsComplex() || options.IsTrueColour()) return 24;
    const bool areBytes = data.Elements().type == ElemType::UInt8;
    return areBytes || options.switches.Has(PlotSwitch::EightBits) ? 8 : 16;
}

// The last image that was made of data, and its window.
PlotData g_CursorData;
int g_CursorWindow = 0;

// Null while the watch window is closed.
HWND WatchOutputBox() { return GetDialogSlot(kWatchWindowId).Control(kWatchOutputBox); }

// Gives the viewer the output box itself, where PlotImage otherwise gives it the main window for
// messages.
void ShowBareCoordinates() {
    CallPixola("pxSetInfoWindow", InfoMode::AsText, 0, 0, WatchOutputBox());
}

// Gives up digits, from 6 down to 2, until the text fits into 34 characters. With 2 digits it is
// returned even if it is longer.
std::string ComplexCursorText(const std::string& place, Complex z) {
    constexpr int kPartWidth = 14, kMostDigits = 6, kLeastDigits = 2;
    constexpr size_t kBoxWidth = 34;
    for (int digits = kMostDigits;; --digits) {
        const std::string text = place + FormatNumberFit(z.re, kPartWidth, digits) +
                                 (z.im < 0 ? " -" : " +") +
                                 FormatNumberFit(std::abs(z.im), kPartWidth, digits) + 'i';
        if (text.size() <= kBoxWidth || digits == kLeastDigits) return text;
    }
}

std::string CursorText(const PlotData& data, int x, int y) {
    if (x >= data.cols || y >= data.rows) return Format("%d,%d", x, y);
    const std::string place = Format("[%d,%d]: ", x, y);
    const ElementView elements = data.Elements();
    // With 4 columns, the point 1,2 is element 1 + 2 * 4 = 9. In complex data its parts are the
    // doubles 18 and 19.
    const int64_t index = x + y * data.cols;
    if (!data.IsComplex()) return place + Format("%g", elements.Get(index));
    return ComplexCursorText(place, {elements.Get(2 * index), elements.Get(2 * index + 1)});
}

}  // namespace

void PlotImage(PlotData data, const PlotOptions& options) {
    const ImageFormat format{static_cast<int>(data.cols), static_cast<int>(data.rows),
                             BitsFor(data, options)};
    ImagePlot image(options, format);
    const Flags<ImageFlag> flags = format.bits == 16 ? Flags<ImageFlag>() : ImageFlag::Not16Bits;
    if (!image.Create(flags) || !image.Fill(data.Elements())) return;
    image.Show();

    // With these keys held, the data is not kept, and what an earlier image left in g_CursorData
    // stays.
    if (WatchOutputBox() && g_Host->IsKeyDown(VK_SHIFT) && g_Host->IsKeyDown(VK_F12)) {
        return ShowBareCoordinates();
    }
    if (!g_Host->IsIde()) return;
    CallPixola("pxSetInfoWindow", InfoMode::AsMessage, g_Host->MainWindow(), 0, 0);
    if (data.Elements().type == ElemType::UInt8 && options.IsTrueColour()) {
        // With no rows, CursorText finds every point outside the data and gives bare coordinates.
        // This has to wait until the image is drawn.
        data.rows = 0;  // No one element is the value of a pixel.
    }
    g_CursorData = std::move(data);
    g_CursorWindow = options.imageWindow;
}

bool PlotImageFile(const std::string& name, const PlotOptions& options) {
    const int number = options.imageWindow;
    if (!name.empty()) CallPixola("pxLoadImage", number, name.c_str(), name.c_str());
    // A 16-bit image is recognized by its block of words, and otherwise the viewer's own bit count
    // holds.
    const bool hasWords = CallPixola<void*>("pxGetImg16Data", number);
    const ImageFormat format{CallPixola("pxGetXSize", number), CallPixola("pxGetYSize", number),
                             hasWords ? 16 : CallPixola("pxGetBitPerPixel", number)};
    if (format.width < kLeastImageSide || format.height < kLeastImageSide) return false;

    ImagePlot image(options, format);
    if (!image.Create(name.empty() ? ImageFlag::KeepPixels : Flags<ImageFlag>())) return true;
    image.Show();
    // The file has replaced the image that the data belonged to. Showing the present image again,
    // with an empty name, leaves the data valid.
    if (!name.empty() && number == g_CursorWindow) g_CursorData = {};
    if (WatchOutputBox()) ShowBareCoordinates();
    return true;
}

void ShowPlotCursor(WPARAM wParam, LPARAM lParam) {
    // The window's number comes in the low byte of the upper word of wParam, and the position in
    // the two words of lParam.
    if (!WatchOutputBox() || !g_CursorData || LOBYTE(HIWORD(wParam)) != g_CursorWindow) return;
    SetWindowTextA(WatchOutputBox(),
                   CursorText(g_CursorData, LOWORD(lParam), HIWORD(lParam)).c_str());
}
