/*
 * Drives the viewer library through its exports and checks the result in the pixels, texts and
 * messages of its windows. Curves are drawn in pure colours, so that a Snapshot can find them
 * again. A click sent to a found pixel then makes the library report the data coordinates under
 * it. Diagrams and images are addressed by number, and what was set for a number can carry over to
 * later calls in the same test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "support/real_windows.h"
#include "viewer/axis.h"
#include "viewer/exports.h"

// Calls an export of the loaded library, found by name as the interpreter finds it.
#define CALL(name, ...)                \
    reinterpret_cast<decltype(&name)>( \
        reinterpret_cast<void*>(GetProcAddress(library_.Get(), #name)))(__VA_ARGS__)

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// CALL works only where library_ is in scope, hence inside this fixture. TearDown runs before the
// members are destroyed, so the parent and its child windows go while the library's code is still
// loaded.
class Viewer : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library_); }
    void TearDown() override { DestroyWindow(parent_); }

    // Opening number 1 again chooses it anew, which decides whether the next Draw replaces its
    // curves. The window is looked up by its title under the parent.
    HWND OpenDiagram() {
        CALL(pxDiagramWnd, 1, parent_, "Curves", 0, WS_CHILD, 0, 0, 0, 0);
        return FindWindowExA(parent_, nullptr, nullptr, "Curves");
    }

    // Draws one sample and then passes over "skipped" values: eight values with skipped = 1 make
    // four points, with a gap of sizeof(T) bytes between them. The sample type shares one word
    // with the curve flags and sits above them.
    template <typename T = double>
    void Draw(std::vector<T> values, COLORREF colour, Flags<CurveFlag> flags = {},
              SampleType type = SampleType::F64, int skipped = 0) {
        const uint32_t word = flags.Bits() | static_cast<int>(type) << kSampleTypeShift;
        CALL(pxDisplayDiagram, values.data(), values.size() / (skipped + 1), word, colour,
             skipped * sizeof(T), 0, 0);
    }

    // The data coordinates of a red curve's highest pixel, as a click on it reports them.
    void ExpectPeak(HWND diagram, double x, double y, double tolerance) {
        const auto pixels = Snapshot(diagram).Find(kRed);
        ASSERT_FALSE(pixels.empty());
        SendMessageA(diagram, WM_LBUTTONDOWN, 0, MAKELPARAM(pixels[0].x, pixels[0].y));
        double clickX, clickY;
        CALL(pxGetClickInfo, &clickX, &clickY, nullptr, nullptr);
        // The x value depends on which pixel was hit, so it gets a tolerance, but y must come back
        // exactly.
        EXPECT_NEAR(clickX, x, tolerance);
        EXPECT_DOUBLE_EQ(clickY, y);
    }

    template <typename T>
    HWND ShowImage(int width, int bits, std::vector<T> pixels) {
        // Six bytes at 24 bits and width 1 make 6 * 8 / 24 / 1 = 2 rows. This relies on rows that
        // follow each other without padding.
        const int height = pixels.size() * sizeof(T) * 8 / bits / width;
        void* buffer = CALL(pxImageNew, 2, parent_, width, height, bits, int(ImageFlag::Child));
        std::ranges::copy(pixels, static_cast<T*>(buffer));
        CALL(pxImageUpdate, 2, 0);
        return CALL(pxGetImgHWnd, 2);
    }

    ModuleHandle library_{LoadLibraryA(LIBRARY_PATH)};
    HWND parent_ = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 500,
                                 340, nullptr, nullptr, nullptr, nullptr);
};

TEST(Axis, MarksRoundValues) {
    // Equal ends are widened, so {0, 0} is marked from -1 to 1, and an empty extent counts as 0 to
    // 1. Near 1e9 the labels need enough digits to keep steps of 0.5 apart. The span of the last
    // case overflows a double, yet a step of 1e308 must come out.
    const struct {
        Extent extent;
        const char* labels;
    } cases[] = {
        {{0, 1}, "0 0.2 0.4 0.6 0.8 1 "},
        {{-0.3, 0.1}, "-0.3 -0.2 -0.1 0 0.1 "},
        {{-7, 13}, "-5 0 5 10 "},
        {{0, 0}, "-1 -0.5 0 0.5 1 "},
        {{}, "0 0.2 0.4 0.6 0.8 1 "},
        {{1e9, 1e9 + 2}, "1000000000 1000000000.5 1000000001 1000000001.5 1000000002 "},
        {{-DBL_MAX, DBL_MAX}, "-1e+308 0 1e+308 "},
    };
    for (const auto& [extent, expected] : cases) {
        std::string labels;
        for (const Tick& tick : Axis(extent, false).Ticks(6)) labels += tick.label + ' ';
        EXPECT_EQ(labels, expected);
    }
}

TEST_F(Viewer, ReadsEverySampleType) {
    const HWND diagram = OpenDiagram();
    const auto check = [&]<typename T>(SampleType type, T low, T high) {
        // The samples taken are low, low, high, low, so the peak is at x = 2. Reading a skipped
        // value would already put a high one at x = 1.
        Draw<T>({low, high, low, high, high, low, low, high}, kRed, {}, type, 1);
        ExpectPeak(diagram, 2, high, 0.02);
    };
    check(SampleType::F64, -1.5, 2.5);
    check(SampleType::F32, -1.5f, 2.5f);
    check(SampleType::U8, uint8_t{1}, uint8_t{200});
    // Read as signed, 60'000 would be negative. The U32 and I64 cases likewise go beyond what a
    // signed 32-bit integer holds.
    check(SampleType::U16, uint16_t{1}, uint16_t{60'000});
    check(SampleType::I16, int16_t{-5}, int16_t{3});
    check(SampleType::I32, -70'000, 3);
    check(SampleType::U32, 1u, 4'000'000'000u);
    check(SampleType::I64, -5LL, 1LL << 40);
}

TEST_F(Viewer, KeepsXValuesUntilTheDiagramIsChosenAgain) {
    const HWND diagram = OpenDiagram();
    Draw({10, 100, 1000}, 0, CurveFlag::XValues | CurveFlag::LogX);
    // The second curve uses the three stored x values, so the fourth sample has none and 1e9 must
    // not show. Clicks report logarithms: the peak (100, 1e4) comes back as (2, 4).
    Draw({1, 1e4, 1, 1e9}, kRed, CurveFlag::LogY);
    ExpectPeak(diagram, 2, 4, 0.02);
    OpenDiagram();
    // With the x values forgotten, x is again the index of the sample.
    Draw({1, 7, 1}, kRed);
    ExpectPeak(diagram, 1, 7, 0.02);
}

TEST_F(Viewer, JoinsOrReplacesCurves) {
    const struct {
        Flags<CurveFlag> first, second;
        bool joined;
    } cases[] = {
        {{}, {}, false},
        {CurveFlag::Plus, {}, true},
        {{}, CurveFlag::Add, true},
        {{}, CurveFlag::Add | CurveFlag::Init, false},
    };
    for (const auto& [first, second, joined] : cases) {
        OpenDiagram();
        Draw({0, 1}, kRed, first);
        const HWND diagram = OpenDiagram();
        Draw({1, 0}, kGreen, second);
        EXPECT_EQ(Snapshot(diagram).Has(kRed), joined);
        EXPECT_TRUE(Snapshot(diagram).Has(kGreen));
    }
}

TEST_F(Viewer, ShowsOneSpikeAmongAMillionPointsAndBreaksAtGaps) {
    const HWND diagram = OpenDiagram();
    std::vector<double> values(1'000'000);
    values[654'321] = 5;
    Draw(values, kRed);
    // In a parent 500 pixels wide, one column stands for 2000 points or more, hence the wide
    // tolerance.
    ExpectPeak(diagram, 654'321, 5, 3000);

    Draw({0, NAN, 1, INFINITY, 2}, kRed);
    // NAN and infinity break the line, so each of the three finite points stands alone as a single
    // pixel.
    EXPECT_EQ(Snapshot(diagram).Find(kRed).size(), 3u);
}

TEST_F(Viewer, ReopensAClosedWindowAndClosesItWhenUnloaded) {
    const uint32_t placed = int(DiagramFlag::Size) | int(DiagramFlag::Position);
    CALL(pxDiagramWnd, 3, nullptr, "Alone", placed, 0, 300, 200, 600, 400);
    Draw({0, 1}, kRed);
    RECT outer;
    GetWindowRect(FindWindowA(nullptr, "Alone"), &outer);
    EXPECT_EQ(std::tuple(outer.left, outer.top, Width(outer), Height(outer)),
              std::tuple(600, 400, 300, 200));

    SendMessageA(FindWindowA(nullptr, "Alone"), WM_CLOSE, 0, 0);
    EXPECT_FALSE(FindWindowA(nullptr, "Alone"));
    // The title and the curve outlive the closed window: reopening number 3 without a title, now
    // as a child, brings back both.
    CALL(pxDiagramWnd, 3, parent_, nullptr, 0, WS_CHILD, 0, 0, 0, 0);
    const HWND reopened = FindWindowExA(parent_, nullptr, nullptr, "Alone");
    EXPECT_TRUE(Snapshot(reopened).Has(kRed));
    library_.Reset();
    EXPECT_FALSE(IsWindow(reopened));
}

TEST_F(Viewer, ColoursImages) {
    // The bytes of a pixel run blue, green, red, and the first row is the top one.
    const Snapshot bgr(ShowImage<uint8_t>(1, 24, {255, 0, 0, 0, 0, 255}));
    EXPECT_EQ(bgr.At(0, 0), kBlue);
    EXPECT_EQ(bgr.At(0, 1), kRed);
    EXPECT_EQ(Snapshot(ShowImage<uint8_t>(3, 8, {0, 0, 0, 0, 77, 0})).At(1, 1), RGB(77, 77, 77));

    CALL(pxSetImg16Display, 2, 3, 0, 0);
    // This display mode shows the high byte, so 0x20FF becomes 0x20 = 32; rounding would give 33.
    EXPECT_EQ(Snapshot(ShowImage<uint16_t>(2, 16, {0x1000, 0x20FF})).At(1, 0), RGB(32, 32, 32));
    CALL(pxSetImg16Display, 2, 1, 0, 0.1);
    CALL(pxSetPalette, 2, 4);
    // The lowest and highest pixels take the two ends of the palette, and 200, halfway between
    // them, falls on green.
    const Snapshot stretched(ShowImage<uint16_t>(3, 16, {100, 200, 300}));
    EXPECT_EQ(stretched.At(0, 0), kBlue);
    EXPECT_GT(GetGValue(stretched.At(1, 0)), 250);
    EXPECT_EQ(stretched.At(2, 0), kRed);
}

TEST_F(Viewer, KeepsPixelsWhileTheShapeStays) {
    *static_cast<uint16_t*>(CALL(pxImageNew, 1, nullptr, 5, 3, 16, 0)) = 7;
    EXPECT_EQ(CALL(pxGetBytePerLine, 1), 10);
    CALL(pxImageNew, 1, nullptr, 5, 3, 16, 0);
    EXPECT_EQ(*static_cast<uint16_t*>(CALL(pxGetImg16Data, 1)), 7);
    // A change from 16 to 8 bits gives a cleared buffer, and the 16-bit view of the image is then
    // null.
    EXPECT_EQ(*static_cast<uint8_t*>(CALL(pxImageNew, 1, nullptr, 5, 3, 8, 0)), 0);
    EXPECT_FALSE(CALL(pxGetImg16Data, 1));

    EXPECT_FALSE(CALL(pxImageNew, 33, nullptr, 5, 3, 8, 0));
    EXPECT_FALSE(CALL(pxImageNew, 1, nullptr, -5, 3, 8, 0));
    // About 1.4e19 bytes would overflow even a signed 64-bit size.
    EXPECT_FALSE(CALL(pxImageNew, 1, nullptr, INT_MAX, INT_MAX, 24, 0));
}

// Each file is 5 x 4 pixels: a red top row over three blue ones.
TEST_F(Viewer, LoadsImageFiles) {
    for (const char* name : {"flag.bmp", "flag.tif", "flag.jpg"}) {
        ASSERT_TRUE(CALL(pxLoadImage, 1, name, name)) << name;
        EXPECT_EQ(std::tuple(CALL(pxGetXSize, 1), CALL(pxGetYSize, 1), CALL(pxGetBitPerPixel, 1)),
                  std::tuple(5, 4, 24));
        // Asking for the shape the image already has returns the loaded pixels instead of clearing
        // them.
        const auto* pixels = static_cast<uint8_t*>(CALL(pxImageNew, 1, nullptr, 5, 4, 24, 0));
        EXPECT_GT(pixels[2], 240) << name;
        // A row takes 15 bytes, so this is the blue byte at the start of the bottom row. The bound
        // of 240 leaves room for the losses of JPEG.
        EXPECT_GT(pixels[3 * 15], 240) << name;
    }
    EXPECT_FALSE(CALL(pxLoadImage, 1, "CMakeLists.txt", nullptr));
    // A failed load leaves the image empty, although it was 5 pixels wide before.
    EXPECT_EQ(CALL(pxGetXSize, 1), 0);
}

TEST_F(Viewer, ZoomsAndReportsTheMouseInImagePixels) {
    const HWND window = ShowImage(8, 8, std::vector<uint8_t>(8 * 6));
    CALL(pxSetWindowZoom, 2, 10, 1, 0);
    CALL(pxFitWindowSize, 2, 0, 0, 0);
    EXPECT_EQ(std::pair(ClientRect(window).right, ClientRect(window).bottom), std::pair(80L, 60L));

    CALL(pxSetInfoWindow, int(InfoMode::AsMessage), parent_, 0, nullptr);
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(39, 51));
    MSG posted{};
    PeekMessageA(&posted, parent_, WM_PLOT_CURSOR, WM_PLOT_CURSOR, PM_REMOVE);
    // The high word carries the image number. At zoom 10 the mouse at 39, 51 is over pixel 3, 5.
    EXPECT_EQ(posted.wParam, 2u << 16);
    EXPECT_EQ(posted.lParam, MAKELPARAM(3, 5));

    // Zoom -1 fits the image to the window: 160 / 8 = 20 screen pixels across and 60 / 6 = 10
    // down, so 39, 51 now means pixel 1, 5.
    CALL(pxSetWindowZoom, 2, -1, 1, 0);
    CALL(pxSetWindowSizePos, 2, 160, 60, 0, 0, int(PlacementFlag::Size));
    CALL(pxSetInfoWindow, int(InfoMode::AsText), nullptr, 0, parent_);
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(39, 51));
    EXPECT_EQ(WindowText(parent_), "1,5");

    SendMessageA(window, WM_LBUTTONDOWN, 0, 0);
    SendMessageA(window, WM_RBUTTONDOWN, 0, MAKELPARAM(159, 0));
    double x, y;
    int state, count;
    EXPECT_EQ(CALL(pxGetClickInfo, &x, &y, &state, &count), 2);
    // The last click is the one reported, at 159 / 20 = 7, while the count covers both.
    EXPECT_EQ(std::tuple(x, y, state, count), std::tuple(7, 0, kRightClick, 2));
}

}  // namespace
