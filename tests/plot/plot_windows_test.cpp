// Plot with our own viewer: what its windows show, and what they tell a macro.

#include "base/scoped.h"
#include "dialogs/engine/control_ids.h"
#include "dialogs/engine/dialog_slot.h"
#include "dialogs/plot/images.h"
#include "interp/host_tools.h"
#include "platform/files/program_folders.h"
#include "plot/plot_test.h"
#include "support/real_windows.h"
#include "support/temp_folder.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class PlotWindows : public PlotTest {
protected:
    using PlotTest::PlotTest;

    static HWND Window(const char* title) { return FindWindowA("PixolaQ", title); }

    // Lets the program folder point to the built files, where the viewer is found. It is put back
    // before the base class frees the viewer.
    const ScopedValue<std::string> programFolder_{g_ProgramDir, DIST_DIR "/"};
};

TEST_F(PlotWindows, CurvesAddUpOrReplaceEachOther) {
    Run("Plot [0, 1, 2], 0xFF\nPlot [2, 1, 0], 0xFF00, \"add\"");
    const Snapshot both(Window("Plot"));
    const auto rising = both.Find(kRed), falling = both.Find(kGreen);
    ASSERT_FALSE(rising.empty() || falling.empty());
    // Points are listed from the top down, so a rising curve begins with its right end and a
    // falling one with its left end.
    EXPECT_GT(rising.front().x, rising.back().x + 200);
    EXPECT_LT(falling.front().x, falling.back().x - 200);

    // Title takes the rest of the text, comma included, so it has to be the last option.
    Run(R"(Plot [0, 1], 0xFF0000, "Size=300,200 Pos=40,50 Title=One, alone")");
    const auto width = [] {
        RECT frame{};
        GetWindowRect(Window("One, alone"), &frame);
        return Width(frame);
    };
    // The width is read again until it fits, as the window may reach its size after the macro has
    // ended.
    WaitFor([&] { return width() == 300; });
    EXPECT_EQ(width(), 300);
    const Snapshot one(Window("One, alone"));
    EXPECT_TRUE(one.Has(kBlue));
    EXPECT_FALSE(one.Has(kRed));
}

TEST_F(PlotWindows, AMatrixIsAZoomedImageWithItsFirstRowOnTop) {
    // The first index is the column, the second the row. At ten pixels an element, M[19, 0] covers
    // x from 190 and y from 0, and M[0, 9] covers x from 0 and y from 90. Positive values are red,
    // negative ones blue, and zero is nearly white.
    Run(R"(M = Matrix(20, 10) : M[19, 0] = 1 : M[0, 9] = -1
           Plot M, "Zoom=10")");
    const HWND window = Window("Image");
    const Snapshot image(window, SIZE{200, 100});
    ASSERT_EQ(image.Width(), 200);
    EXPECT_EQ(image.At(195, 5), kRed);
    EXPECT_EQ(image.At(5, 95), kBlue);
    EXPECT_GT(GetGValue(image.At(100, 50)), 250);

    // 0xFF fills the lowest byte, which is red in the one order and blue in the other.
    Run(R"(Plot Matrix(20, 10, 0xFF), "rgb")");
    EXPECT_EQ(Snapshot(window).At(5, 5), kRed);
    Run(R"(Plot Matrix(20, 10, 0xFF), "bgr")");
    EXPECT_EQ(Snapshot(window).At(5, 5), kBlue);
    // Empty data with options changes the image that is already there: 20 * 15 by 10 * 15 pixels,
    // still blue from the call before.
    Run(R"(Plot "", "Zoom=15")");
    const Snapshot zoomed(window, SIZE{300, 150});
    ASSERT_EQ(zoomed.Width(), 300);
    EXPECT_EQ(zoomed.At(295, 145), kBlue);
}

TEST_F(PlotWindows, AnImageThatIsTooLargeEndsAtTheEdgeOfTheScreen) {
    // The image would be 10000 pixels wide, so the window has to be cut at the screen's edge, yet
    // keep a useful size.
    Run(R"(Plot Matrix(500, 500), "Zoom=20 Pos=100,100")");
    RECT frame;
    GetWindowRect(Window("Image"), &frame);
    EXPECT_LE(frame.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GT(Width(frame), GetSystemMetrics(SM_CXSCREEN) / 2);
}

TEST_F(PlotWindows, ShowsAFileOrTellsThatItCannot) {
    // Builds a bitmap of 24 bits a pixel by hand. Rows in this format are filled up to a multiple
    // of 4 bytes, and 4 * 3 = 12 needs no filling. The pixels start right after both headers, at
    // 14 + 40 = 54.
    constexpr int kSide = 4, kPixelBytes = kSide * kSide * 3;
    constexpr DWORD kHeaders = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    const BITMAPFILEHEADER file{0x4D42, kHeaders + kPixelBytes, 0, 0, kHeaders};
    const BITMAPINFOHEADER info{sizeof info, kSide, kSide, 1, 24};
    const TempFolder folder;
    const std::string path = folder.Write(
        "white.BMP", std::string(reinterpret_cast<const char*>(&file), sizeof file) +
                         std::string(reinterpret_cast<const char*>(&info), sizeof info) +
                         std::string(kPixelBytes, '\xFF'));
    // An empty variable is error 38, whereas a missing file only sets !FileError, which the next
    // successful Plot sets back to 0. At zoom 40 the picture is 160 pixels wide, so (150, 150) is
    // in its last pixel.
    Run(R"(none = "" : Assert TryStr("Plot none") = 38
           Plot "missing.jpg"
           Assert !FileError = 1
           Plot ")" +
        path + R"(", "Zoom=40"
           Assert !FileError = 0)");
    EXPECT_EQ(Snapshot(Window("Image")).At(150, 150), kWhite);
}

TEST_F(PlotWindows, BecomesAChildOnRequest) {
    const HWND parent = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 50, 50, 400, 300,
                                      nullptr, nullptr, nullptr, nullptr);
    const std::string inParent = "Parent=" + Number(parent);
    // Four cases: a curve and an image become children of the given parent. Without "child" the
    // parent merely owns a window of its own. "child" without a parent still gives a visible
    // window.
    Run("Plot [1, 2], \"child Size=200,100 Pos=10,20 " + inParent + "\"\n" +
        "Plot Matrix(9, 9), \"child " + inParent + "\"\n" + "Plot [1, 2], \"Window=2 " + inParent +
        "\"\nPlot [1, 2], \"Window=3 child\"");
    // FindWindowA sees top-level windows only, so children have to be looked for inside their
    // parent. A client area as wide as the size asked for shows that the child has no frame.
    EXPECT_EQ(ClientRect(FindWindowExA(parent, nullptr, nullptr, "Plot")).right, 200);
    EXPECT_EQ(ClientRect(FindWindowExA(parent, nullptr, nullptr, "Image")).right, 9);
    EXPECT_EQ(GetWindow(Window("Plot 2"), GW_OWNER), parent);
    EXPECT_TRUE(IsWindowVisible(Window("Plot 3")));
    // Windows destroys the children and the owned window along with their parent.
    DestroyWindow(parent);
}

TEST_F(PlotWindows, AMacroHearsOfEveryClickOnce) {
    Run(R"(Plot Matrix(20, 10), "Window=2 Zoom=10" : seen = !ImgClick : Assert !ImgClick = 0)");
    const auto click = [](UINT button) {
        // At zoom 10 the place (35, 75) is column 3, row 7.
        SendMessageA(Window("Image 2"), button, 0, MAKELPARAM(35, 75));
    };
    click(WM_LBUTTONDOWN);
    click(WM_RBUTTONDOWN);
    // Two clicks since the last question count as one, and asking uses it up, so the second
    // !ImgClick is 0. The elements still describe the last click: column, row, and at index 4 the
    // button, here 2 for the right one.
    Run(R"(Assert !ImgClick = 1
           Assert !ImgClick[1] = 3 AND !ImgClick[2] = 7 AND !ImgClick[3] = 0
           Assert !ImgClick[4] = 2 AND !ImgClick[5] = 2 AND !ImgClick[6] = 2 AND !ImgClick[7] = 0
           Assert !ImgClick = 0 AND !Diagram = 0)");
    click(WM_MBUTTONDOWN);
    // !ImgLClick answers 0 for the middle button but uses the click up too, so !ImgClick finds
    // none, while index 4 still tells button 3.
    Run("Assert !ImgLClick = 0 AND !ImgClick = 0 AND !ImgClick[4] = 3");
    click(WM_LBUTTONDOWN);
    Run("Assert !ImgLClick = 1 AND !ImgLClick[4] = 1");
}

TEST_F(PlotWindows, AMacroReachesTheViewerByItsShortName) {
    // The macro calls the viewer's own function, which reports the 20 columns of image 1.
    Run("Plot Matrix(20, 10)\nAssert .pq.pxGetXSize(1) = 20");
    EXPECT_TRUE(Window("Image")) << "the viewer outlasts the macro's libraries";
}

class PlotWindowsInIde : public PlotWindows {
protected:
    PlotWindowsInIde() : PlotWindows(TestHost::Kind::Ide) {}
};

TEST_F(PlotWindowsInIde, TheWatchWindowShowsTheValueUnderTheMouse) {
    g_HostTools.showWatchWindow({});
    const DialogSlot& watch = GetDialogSlot(kWatchWindowId);
    const auto valueAt = [&](const char* macro, int x, int y) {
        Run(macro);
        SendMessageA(Window("Image"), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        MSG posted;
        // The viewer posts the position to the main window. No message loop runs here, so the test
        // takes the message out and passes it on itself. If none was posted, the box keeps its old
        // text and the comparison fails.
        if (PeekMessageA(&posted, host_.MainWindow(), WM_PLOT_CURSOR, WM_PLOT_CURSOR, PM_REMOVE)) {
            ShowPlotCursor(posted.wParam, posted.lParam);
        }
        return WindowText(watch.Control(kWatchOutputBox));
    };
    // The elements count up in steps of 0.5, so column 1 of row 2 is number 2 * 4 + 1 = 9, or 4.5.
    // In the vector with rows of 5 it is number 11.
    EXPECT_EQ(valueAt("Plot Matrix(4, 3, 0.5, 8)", 1, 2), "[1,2]: 4.5");
    EXPECT_EQ(valueAt("Plot [0:19], \"2d sx=5\"", 1, 2), "[1,2]: 11");
    EXPECT_EQ(valueAt("Plot Matrix(4, 3, 1.5 - 2i)", 3, 0), "[3,0]: 1.5 -2i");
    // With Shift and F12 held down, the window gets the bare position without a value.
    host_.keysDown = {VK_SHIFT, VK_F12};
    EXPECT_EQ(valueAt("Plot Matrix(4, 3)", 2, 1), "2,1");
    DestroyWindow(watch.hwnd);
}

}  // namespace
