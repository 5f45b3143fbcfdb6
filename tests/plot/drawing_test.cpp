/*
 * Runs macros that draw vectors and scales on a real window, then compares pixels with computed
 * positions. Draw whitens the window, passes its device context to the macro and returns a
 * snapshot, so nothing carries over from an earlier picture. InRow and InColumn reduce that
 * snapshot to the places where a colour meets one line. The tests of tick steps and pens at the
 * end need no window.
 */
#include <cmath>
#include <set>

#include "dialogs/drawing/pens.h"
#include "dialogs/drawing/scale_frame.h"
#include "plot/plot_test.h"
#include "support/real_windows.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0);
using Places = std::set<LONG>;

class Drawing : public PlotTest {
protected:
    ~Drawing() override { DestroyWindow(window_); }

    // The macro finds the device context in `dc`.
    Snapshot Draw(const std::string& macro) {
        PumpMessages();
        const HDC dc = GetDC(window_);
        FillSolid(dc, ClientRect(window_), RGB(255, 255, 255));
        // The built-ins must put back the pen they select and the text colour they set. 0 is the
        // default text colour of a device context.
        const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
        Run("dc = " + std::to_string(reinterpret_cast<intptr_t>(dc)) + '\n' + macro);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
        EXPECT_EQ(GetTextColor(dc), 0u);
        ReleaseDC(window_, dc);
        return Snapshot(window_);
    }

    static Places InRow(const Snapshot& picture, COLORREF colour, int y) {
        // A set drops the order of the points, so tests can compare it with a plain list of
        // places.
        Places columns;
        for (const POINT point : picture.Find(colour)) {
            if (point.y == y) columns.insert(point.x);
        }
        return columns;
    }

    static Places InColumn(const Snapshot& picture, COLORREF colour, int x) {
        Places rows;
        for (const POINT point : picture.Find(colour)) {
            if (point.x == x) rows.insert(point.y);
        }
        return rows;
    }

    // An owner-drawn static control leaves its surface to others, so it does not paint over the
    // result.
    const HWND window_ = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE | SS_OWNERDRAW, 20, 20,
                                       500, 240, nullptr, nullptr, nullptr, nullptr);
};

TEST_F(Drawing, AVectorIsSpreadOverTheWidth) {
    // Draws 4 elements from index 1 on: 0, 5, 5, 0 stand at x = 10, 110, 210, 310, and 5 * 10
    // lifts the line from y = 100 to 50. Half way up, at x = 60, it is at 75, and nothing lies
    // beyond 310.
    const Snapshot picture = Draw("DrawVector [9, 0, 5, 5, 0], 10, 100, 300, 4, 1, 10, 0xFF, dc");
    EXPECT_EQ(InColumn(picture, kRed, 10), Places{100});
    EXPECT_EQ(InColumn(picture, kRed, 60), Places{75});
    EXPECT_EQ(InColumn(picture, kRed, 160), Places{50});
    EXPECT_EQ(InColumn(picture, kRed, 311), Places{});

    // Too high a value ends just above the window, instead of making the line steep.
    const Snapshot cut = Draw("DrawVector [0, 1e6], 0, 99, 100, 2, 0, 1, 0xFF, dc");
    // With its end cut to y = -1, the line from y = 99 passes 49 half way. A steep one would have
    // left the window long before x = 50.
    EXPECT_EQ(InColumn(cut, kRed, 50), Places{49});
}

TEST_F(Drawing, AColumnKeepsItsExtremes) {
    // 4001 elements over 125 pixels put about 32 on one column, so the high and the low value
    // almost share one. Neither may get lost, whichever comes first: 50 reaches y = 100 - 50 and
    // -30 reaches y = 100 + 30.
    for (const char* place : {"2001", "2002", "2003", "2020"}) {
        const Snapshot picture = Draw(std::string("v = Vector(4001, 8) : v[") + place +
                                      "] = 50 : v[2010] = -30\n"
                                      "DrawVector v, 0, 100, 125, 4001, 0, 1, 0xFF, dc");
        const auto points = picture.Find(kRed);
        EXPECT_EQ(points.front().y, 50) << place;
        EXPECT_EQ(points.back().y, 130) << place;
    }
}

TEST_F(Drawing, PairsAreALineOrBars) {
    // A pair (x, y) lands at 100 + 10x, 100 - 5y. As a line, the first two pairs join at y = 90.
    // As bars, the third has no height and leaves 130 free in row 100, and only the last, up to y
    // = 80, crosses row 85.
    const std::string pairs =
        "DrawVector2 [1, 2, 3, 4], [2, 2, 0, 4], 100, 100, 99, 0, 10, 5, 0xFF, dc";
    EXPECT_EQ(InColumn(Draw(pairs), kRed, 115), Places{90});
    const Snapshot bars = Draw(pairs + ", 1");
    EXPECT_EQ(InRow(bars, kRed, 100), (Places{110, 120, 140}));
    EXPECT_EQ(InRow(bars, kRed, 85), Places{140});
    EXPECT_FALSE(Draw(pairs + ", -1").Has(kRed));
}

TEST_F(Drawing, AScaleHasTicksAtRoundValues) {
    // The frame spans x from 50 to 450 for 0 to 1 and y from 210 to 10 for -10 to 10. Steps of 0.2
    // are 80 pixels and steps of 5 are 50 pixels. The green grid leaves out the ends, where the
    // red frame runs.
    const std::string scale = "DrawScal 50, 210, 400, 200, 0, 1, -10, 10, 0xFF, 0xFF00, dc";
    const Snapshot frame = Draw(scale);
    for (const int x : {50, 130, 210, 290, 370, 450}) EXPECT_EQ(frame.At(x, 212), kRed) << x;
    EXPECT_EQ(InRow(frame, kGreen, 30), (Places{130, 210, 290, 370}));
    EXPECT_EQ(InColumn(frame, kGreen, 100), (Places{60, 110, 160}));
    EXPECT_EQ(InColumn(frame, kRed, 100), (Places{10, 210}));
    EXPECT_GT(frame.Find(kRed).back().y, 215) << "the labels have the pen's colour";

    // With this flag and a long unit, only the marks at both ends remain, and no horizontal line
    // crosses x = 100.
    const Snapshot axis = Draw(scale + R"(, 0x100000, "a unit that needs much room")");
    EXPECT_EQ(InRow(axis, kRed, 212), (Places{50, 450}));
    EXPECT_EQ(InColumn(axis, kRed, 100), Places{});
}

TEST_F(Drawing, LabelsHaveTheBackgroundOfTheDialog) {
    // The scale and its grid are drawn in colour 0, so green can only come from the background of
    // the labels.
    const std::string scale = R"(BeginDialog 400, 300, 40, 20, "Green", 0, 0, 0xFF00
                                 Text 1, 1, "x"
                                 EndDialog
                                 DrawScal 50, 210, 400, 200, 0, 1, 0, 1, 0, 0, dc)";
    EXPECT_FALSE(Draw(scale + ", 0x10000").Has(kGreen));
    EXPECT_TRUE(Draw(scale).Has(kGreen));
}

TEST_F(Drawing, NonsenseDrawsNothing) {
    // The calls with the real `dc` use red, so one that drew would show. Those with 0 and 12345 as
    // context must just pass without a message box, which Run would report.
    EXPECT_FALSE(Draw(R"(v = [1, 2, 3]
                         DrawVector v, 0, 9, 99, 3, 0, 1, 0xFF, 0
                         DrawVector v, 0, 9, 99, 3, 0, 1, 0xFF, 12345
                         DrawVector v, 0, 9, 99, 1, 0, 1, 0xFF, dc
                         DrawVector v, 0, 9, 99, -5, 0, 1, 0xFF, dc
                         DrawVector v, 0, -9, 99, 2e9, -2e9, 1, 0xFF, dc
                         DrawVector2 v, v, 0, 9, 3, 7, 1, 1, 0xFF, dc
                         DrawScal 9, 9, 99, 0, 0, 1 / 0, 0, 1, 0xFF, 0xFF, dc
                         DrawScal 9, 9, 99, 9, !NaN, 1, 1, 1, 0xFF, 0xFF, dc)")
                     .Has(kRed));
}

TEST(NiceTickStep, IsOneTwoOrFiveTimesAPowerOfTen) {
    // Rounds the size down to 1, 2 or 5 times a power of ten and keeps the sign: 37 gives 20, -730
    // gives -500. Zero, NaN and the huge 1e100 give 1.
    const double cases[][2] = {{37, 20},     {0.0042, 0.002}, {-730, -500}, {1000, 1000},
                               {0.05, 0.05}, {0, 1},          {1e100, 1},   {NAN, 1}};
    for (const auto& [value, step] : cases) EXPECT_DOUBLE_EQ(NiceTickStep(value), step) << value;
}

TEST(MakePen, TakesAWidthOrAStyleFromTheTopByte) {
    // A top byte of 0x03 is a width of 3. 0xF2 selects style 2, PS_DOT, while 0xF5, whose 5 would
    // be PS_NULL, gives a solid pen.
    const uint32_t cases[][3] = {
        {0x03123456, PS_SOLID, 3}, {0xF2123456, PS_DOT, 1}, {0xF5123456, PS_SOLID, 1}};
    for (const auto& [code, style, width] : cases) {
        LOGPEN pen{};
        // The temporary pen lives to the end of this statement, so its handle is still valid while
        // it is read.
        GetObjectA(MakePen(code).Get(), sizeof pen, &pen);
        EXPECT_EQ(pen.lopnStyle, style);
        EXPECT_EQ(pen.lopnWidth.x, static_cast<LONG>(width));
        EXPECT_EQ(pen.lopnColor, 0x123456u);
    }
}

}  // namespace
