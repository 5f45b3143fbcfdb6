/*
 * Turns the exported C calls into actions on one diagram or image window, picked by its number.
 * The objects sit in one array per window type, and With builds an object on its first use.
 * Change, Ask and Configure wrap With for calls that answer success, that answer a value, and that
 * may reach all images at once. Diagram calls share a current number, which pxDiagramWnd sets and
 * pxDisplayDiagram draws to. DllMain registers the window class on loading and closes the windows
 * when the library is unloaded from a running process.
 */
#include "viewer/exports.h"

#include <array>
#include <exception>
#include <optional>

#include "viewer/diagram_window.h"
#include "viewer/image_window.h"
#include "viewer/mouse_report.h"
#include "viewer/samples.h"

namespace {

// Diagram 3 and image 3 are separate objects. An object stays at its address once built, which
// matters because its open window holds a pointer to it.
template <typename Window>
std::array<std::optional<Window>, kViewerWindowCount> g_Windows;

// Starts at 1, so curves sent before pxDiagramWnd was called go to diagram 1.
int g_CurrentDiagram = 1;

// Runs an action on a diagram or an image. A bad number and a lack of memory both answer 0.
template <typename Window, typename Result>
Result With(int number, auto action) {
    // The empty braces give 0, or null where Result is a pointer or a window handle.
    if (!IsViewerWindow(number)) return {};
    try {
        // Numbers count from 1, slots from 0. The object is built in place, since it can be
        // neither copied nor moved; its window on the screen comes later, with Open.
        auto& window = g_Windows<Window>[number - 1];
        return action(window ? *window : window.emplace(number));
    } catch (const std::exception&) {
        // An exception must not cross the C interface. What the action did before it was thrown
        // stays done.
        return {};
    }
}

// Answers 1 once the action has run to its end, even if Windows refused to create the window.
template <typename Window = ImageWindow>
int64_t Change(int number, auto action) {
    return With<Window, int64_t>(number, [&](Window& window) {
        action(window);
        return 1;
    });
}

template <typename Result>
Result Ask(int number, auto question) {
    return With<ImageWindow, Result>(number, question);
}

// Changes one image, or all of them when the number names none.
int64_t Configure(int number, auto action) {
    // Number 0, say, sets all the images and builds the objects not used so far, but opens no
    // windows. The answer is then 1 in any case.
    if (IsViewerWindow(number)) return Change(number, action);
    for (int each = 1; each <= kViewerWindowCount; ++each) Change(each, action);
    return 1;
}

// Gives Place nothing where the flag is missing, so that this part of the placement stays as it
// is.
template <typename T>
std::optional<T> OnlyIf(bool wanted, T value) {
    return wanted ? std::optional(value) : std::nullopt;
}

bool AsksForChild(uint32_t imageFlags) {
    return Flags<ImageFlag>::FromBits(imageFlags).Has(ImageFlag::Child);
}

}  // namespace

int64_t pxDiagramWnd(int number, HWND parent, const char* title, uint32_t flags, uint32_t style,
                     int width, int height, int x, int y) {
    g_CurrentDiagram = IsViewerWindow(number) ? number : 1;
    const auto given = Flags<DiagramFlag>::FromBits(flags);
    return Change<DiagramWindow>(g_CurrentDiagram, [&](DiagramWindow& diagram) {
        diagram.SetXValues(std::nullopt, false);
        // Parent and child style come before Place, which opens the window. Set later, they would
        // make Show destroy that window and create another without the placement.
        diagram.SetParent(parent);
        diagram.SetChild(style & WS_CHILD);
        diagram.SetTitle(title);
        diagram.Place(OnlyIf(given.Has(DiagramFlag::Position), POINT{x, y}),
                      OnlyIf(given.Has(DiagramFlag::Size), SIZE{width, height}));
        diagram.Show();
    });
}

int64_t pxDisplayDiagram(const void* samples, int64_t count, uint32_t flags, uint32_t colour,
                         int gap, int, int) {
    // The shift binds tighter than the mask, so the type is moved down first and then cut out.
    const auto type = static_cast<SampleType>(flags >> kSampleTypeShift & kSampleTypeMask);
    // A negative count or gap would become a huge size_t in ReadSamples. A count of 0 passes and
    // gives no samples.
    if (!samples || count < 0 || gap < 0 || type > SampleType::I64) return 0;
    const auto options = Flags<CurveFlag>::FromBits(flags);
    return Change<DiagramWindow>(g_CurrentDiagram, [&](DiagramWindow& diagram) {
        Samples values = ReadSamples(samples, count, type, gap);
        // X values draw nothing by themselves; they wait for the curves of later calls.
        if (options.Has(CurveFlag::XValues)) {
            diagram.SetXValues(std::move(values), options.Has(CurveFlag::LogX));
        } else {
            diagram.AddCurve(std::move(values), options, colour);
        }
    });
}

double pxSetDiagramParameter(int, int parameter, double) {
    return parameter == kQueryDiagramState ? kDiagramAtRest : 0;
}

void* pxImageNew(int number, HWND parent, int width, int height, int bits, uint32_t flags) {
    return Ask<void*>(number, [&](ImageWindow& window) -> void* {
        // A refused shape leaves the old image untouched.
        if (!window.image.Reshape(width, height, bits)) return nullptr;
        window.SetParent(parent);
        window.SetChild(AsksForChild(flags));
        // The caller writes straight into this buffer. The pointer holds until a new size or
        // depth, or pxLoadImage, replaces the pixels.
        return window.image.pixels.data();
    });
}

int64_t pxLoadImage(int number, const char* path, const char*) {
    return Ask<int64_t>(number, [&](ImageWindow& window) {
        // Cleared first, so that a null path or an exception while loading does not leave the
        // previous image behind.
        window.image = {};
        if (path) window.image = LoadImageFile(path);
        return window.image.width > 0;
    });
}

void* pxGetImg16Data(int number) {
    return Ask<void*>(number, [](ImageWindow& window) {
        return window.image.bits == 16 ? window.image.pixels.data() : nullptr;
    });
}

// For example, 101 pixels of 24 bits take 303 bytes, not the 304 of a padded BMP row. Without an
// image the answer is 0.
int64_t pxGetBytePerLine(int number) {
    return Ask<int64_t>(number, [](ImageWindow& window) { return window.image.RowBytes(); });
}

int64_t pxGetXSize(int number) {
    return Ask<int64_t>(number, [](ImageWindow& window) { return window.image.width; });
}

int64_t pxGetYSize(int number) {
    return Ask<int64_t>(number, [](ImageWindow& window) { return window.image.height; });
}

int64_t pxGetBitPerPixel(int number) {
    return Ask<int64_t>(number, [](ImageWindow& window) { return window.image.bits; });
}

int64_t pxImageUpdate(int number, int) {
    return Change(number, [](ImageWindow& window) { window.Update(); });
}

// Opens the window if need be, but leaves a new one hidden. The handle ends when the window is
// closed or Open moves it to another home.
HWND pxGetImgHWnd(int number) {
    return Ask<HWND>(number, [](ImageWindow& window) { return window.Open(); });
}

int64_t pxSetPalette(int number, int palette) {
    return Configure(number, [&](ImageWindow& window) {
        // Seen only after the next pxImageUpdate, as Update is what applies the colours.
        window.colouring.palette = static_cast<Palette>(palette);
    });
}

int64_t pxSetImg16Display(int number, int mode, double low, double high) {
    return Configure(number, [&](ImageWindow& window) {
        window.colouring.stretch = mode != kHighByteDisplay || low != 0 || high != 0;
    });
}

int64_t pxSetWindowStyle(int number, uint32_t style) {
    return Configure(number, [&](ImageWindow& window) { window.SetChild(style & WS_CHILD); });
}

int64_t pxSetImageFlags(int number, uint32_t flags) {
    return Configure(number, [&](ImageWindow& window) {
        // Flags of 0 keep the style chosen earlier; passed on, they would turn a child into a
        // window of its own.
        if (flags != 0) window.SetChild(AsksForChild(flags));
    });
}

int64_t pxOpenImageWindow(int number, HWND parent, const char* title) {
    return Change(number, [&](ImageWindow& window) {
        // A null parent keeps the earlier one here, whereas pxImageNew takes it as no parent.
        if (parent) window.SetParent(parent);
        window.SetTitle(title);
        window.Open();
    });
}

int64_t pxSetWindowZoom(int number, double zoom, double, int) {
    return Configure(number, [&](ImageWindow& window) { window.SetZoom(zoom); });
}

int64_t pxFitWindowSize(int number, int, int, int) {
    return Change(number, [](ImageWindow& window) { window.Fit(); });
}

int64_t pxSetWindowSizePos(int number, int width, int height, int x, int y, uint32_t flags) {
    const auto given = Flags<PlacementFlag>::FromBits(flags);
    return Change(number, [&](ImageWindow& window) {
        window.Place(OnlyIf(given.Has(PlacementFlag::Position), POINT{x, y}),
                     OnlyIf(given.Has(PlacementFlag::Size), SIZE{width, height}));
        // Comes last, so that the fitted size wins over the given one.
        if (given.Has(PlacementFlag::Fit)) window.Fit();
    });
}

int64_t pxSetInfoWindow(int mode, HWND listener, int, HWND output) {
    g_InfoMode = static_cast<InfoMode>(mode);
    // One of the two handles is kept, by mode. If it is null, OnHover reports nothing.
    g_InfoWindow = g_InfoMode == InfoMode::AsMessage ? listener : output;
    return 1;
}

int64_t pxGetClickInfo(double* x, double* y, int* state, int* count) {
    // Null pointers are skipped. Until the first click all values are 0, and so is the answer.
    if (x) *x = g_LastClick.x;
    if (y) *y = g_LastClick.y;
    if (state) *state = g_LastClick.state;
    if (count) *count = g_LastClick.count;
    return g_LastClick.window;
}

// When the whole process ends, its windows are gone already.
extern "C" BOOL WINAPI DllMain(HINSTANCE library, DWORD reason, void* processIsEnding) {
    // If the class cannot be registered, FALSE makes the loading of the library fail.
    if (reason == DLL_PROCESS_ATTACH) return PlotWindow::StartUp(library);
    // The windows must go before the library does, because their window procedure lies in its
    // code.
    if (reason == DLL_PROCESS_DETACH && !processIsEnding) PlotWindow::ShutDown();
    return TRUE;
}
