// What Plot asks of its library. This program stands in for that, and writes the calls down.

#include "algorithms/vectors/element_span.h"
#include "base/numbers/number_text.h"
#include "base/scoped.h"
#include "platform/files/program_folders.h"
#include "plot/plot_test.h"
#include "support/temp_folder.h"

namespace {

// Each call adds its text and "; ", so a test compares both the arguments and the order of calls.
std::string g_Calls;
std::vector<uint8_t> g_Pixels;
int g_RowBytes = 0;

}  // namespace

// Exports the functions from the test program under their plain names, so they can be looked up in
// its own module like those of a library.
#define STAND_IN extern "C" __declspec(dllexport)

STAND_IN void pxDiagramWnd(int number, HWND, const char* title, int flags, int style, int width,
                           int height, int x, int y) {
    AppendFormat(g_Calls, "diagram %d %s", number, title ? title : "-");
    // Left out when no flags are set, which keeps the expected texts of simple plots short.
    if (flags) AppendFormat(g_Calls, " %x %x %d,%d %d,%d", flags, style, width, height, x, y);
    g_Calls += "; ";
}

STAND_IN void pxDisplayDiagram(const uint8_t* data, int64_t count, uint32_t flags, int colour,
                               int gap) {
    using enum ElemType;
    constexpr ElemType kTypes[] = {Double, UInt8, UInt16, Int16, Int32, Float, UInt32, Int64};
    // Bits 8 to 11 of the flags are the index of the element type: 0x8300 gives 3, Int16. The
    // table covers 0 to 7.
    const ElemType type = kTypes[flags >> 8 & 0xF];
    AppendFormat(g_Calls, "curve %x %x:", flags, colour);
    for (int64_t k = 0; k < count; ++k) {
        // The gap is the number of bytes between two samples. With doubles and a gap of 8, the
        // loop reads only the real or only the imaginary parts of complex numbers.
        const ElementView sample{data + k * (VectElemSize(type) + gap), 1, type};
        AppendFormat(g_Calls, " %g", sample.Get(0));
    }
    g_Calls += "; ";
}

STAND_IN double pxSetDiagramParameter(int number, int parameter, double value) {
    AppendFormat(g_Calls, "set %d %d %g; ", number, parameter, value);
    // Returning the number of the parameter lets a macro check which one it got an answer for.
    return parameter;
}

// Its rows have a byte of padding.
STAND_IN void* pxImageNew(int number, HWND, int width, int height, int bits, int flags) {
    AppendFormat(g_Calls, "image %d %dx%dx%d %x; ", number, width, height, bits, flags);
    // A row of four 16-bit pixels takes 9 bytes instead of 8, so code that ignores
    // pxGetBytePerLine puts its second row in the wrong place. The filling of 9 shows whether
    // padding was overwritten.
    g_RowBytes = width * bits / 8 + 1;
    g_Pixels.assign(g_RowBytes * height, 9);
    return g_Pixels.data();
}

STAND_IN void* pxGetImg16Data() { return g_Pixels.data(); }
STAND_IN int pxGetBytePerLine() { return g_RowBytes; }
STAND_IN void pxSetPalette(int, int palette) { AppendFormat(g_Calls, "palette %d; ", palette); }
STAND_IN void pxFitWindowSize() { g_Calls += "fit; "; }

STAND_IN void pxSetWindowZoom(int, double first, double second) {
    AppendFormat(g_Calls, "zoom %g %g; ", first, second);
}

STAND_IN void pxSetImg16Display(int, int mode, double first, double second) {
    AppendFormat(g_Calls, "words %d %g %g; ", mode, first, second);
}

STAND_IN void pxSetWindowSizePos(int, int width, int height, int x, int y, int flags) {
    AppendFormat(g_Calls, "place %d,%d %d,%d %d; ", width, height, x, y, flags);
}

namespace {

struct Case {
    const char* macro;
    const char* calls;
};

class ViewerCalls : public PlotTest {
protected:
    ViewerCalls() {
        // Hands the module of this program to the interpreter as its viewer, the 64-bit handle
        // split into a lower and an upper half of 32 bits.
        Run("SetParam 0, " + Number(GetModuleHandleA(nullptr)) + " MOD 2^32\nSetParam 1, " +
            Number(GetModuleHandleA(nullptr)) + " DIV 2^32\n" +
            R"(Assert !PixolaQ[31] = "PixolaQ64.dll")");
    }

    std::string CallsOf(const std::string& macro) {
        g_Calls.clear();
        // The data for all cases: `v` has two elements, and `M` has 4 columns and 3 rows that
        // count from 0 to 11.
        Run("v = [1, 2] : M = Matrix(4, 3, 1, 8)\n" + macro);
        // Cuts off the last "; ". Without any calls, size() - 2 wraps round to a huge count, which
        // substr limits to the empty text.
        return g_Calls.substr(0, g_Calls.size() - 2);
    }

    void Expect(std::initializer_list<Case> cases) {
        for (const auto& [macro, calls] : cases) EXPECT_EQ(CallsOf(macro), calls) << macro;
    }

    void ExpectAmongOthers(std::initializer_list<Case> cases) {
        for (const auto& [macro, calls] : cases) {
            // The added ";" gives the last call back its end, so an expected text may end with ";"
            // wherever the call stands.
            EXPECT_PRED_FORMAT2(testing::IsSubstring, calls, CallsOf(macro) + ";") << macro;
        }
    }
};

TEST_F(ViewerCalls, SendsCurvesInTheirOwnTypeOrAsDoubles) {
    // The first number in the flags' type digit follows the vector: 1, 3, 5 and 7 are UInt8,
    // Int16, Float and Int64 in the table of pxDisplayDiagram. Vectors of types 7, 10 and 11
    // arrive with digit 0, as doubles, and have to keep their values.
    const auto ofType = [&](int type, const char* second) {
        return CallsOf(Format("w = Vector(2, %d) : w[0] = 1 : w[1] = %s\nPlot w", type, second));
    };
    EXPECT_EQ(ofType(1, "200"), "diagram 1 Plot; curve 8100 0: 1 200");
    EXPECT_EQ(ofType(2, "-2"), "diagram 1 Plot; curve 8300 0: 1 -2");
    EXPECT_EQ(ofType(5, "0.5"), "diagram 1 Plot; curve 8500 0: 1 0.5");
    EXPECT_EQ(ofType(9, "-2"), "diagram 1 Plot; curve 8700 0: 1 -2");
    EXPECT_EQ(ofType(7, "-2"), "diagram 1 Plot; curve 8000 0: 1 -2");
    EXPECT_EQ(ofType(10, "0.5"), "diagram 1 Plot; curve 8000 0: 1 0.5");
    EXPECT_EQ(ofType(11, "1e19"), "diagram 1 Plot; curve 8000 0: 1 1e+019");
    ExpectAmongOthers(
        {{"Plot 0h123456789", "curve 8600 0:"}, {"Plot 0h123456789", " 1.23457e+008"}});
}

TEST_F(ViewerCalls, TellsTheParametersApart) {
    // A vector before another gives the x values, and a number after the data is the colour. A
    // complex vector alone becomes two curves, imaginary parts first. Before another vector only
    // one part is sent: the real parts 1 and 2, but the imaginary 3 and 4 where both real parts
    // are 1. Data after a leading number, or options without data, draw nothing.
    Expect({
        {"Plot v, 2 * v, 0xFF", "diagram 1 Plot; curve 6 0: 1 2; curve 8000 ff: 2 4"},
        {"Plot v, [5, 6, 7]", "diagram 1 Plot; curve 6 0: 1 2; curve 8000 0: 5 6 7"},
        {"w = Vector(3, 1)\nPlot v, w, 5", "diagram 1 Plot; curve 8000 5: 1 2"},
        {R"(Plot "logy", v, 5, "Color=7", 0)", "diagram 1 Plot; curve 100a8000 1000000: 1 2"},
        {R"(Plot v, -1, "Color=0b11", v, "add")", "diagram 1 Plot; curve 8000 3: 1 2"},
        {"Plot [1 + 3i, 2 + 4i], 5", "diagram 1 Plot; curve 8001 0: 3 4; curve 8000 5: 1 2"},
        {R"(Plot [1 + 3i, 2 + 4i], "Color=7")",
         "diagram 1 Plot; curve 8000 7: 3 4; curve 8040 0: 1 2"},
        {"Plot [1 + 3i, 1 + 4i], v", "diagram 1 Plot; curve 6 0: 3 4; curve 8000 0: 1 2"},
        {"Plot [1 + 3i, 2 + 4i], v", "diagram 1 Plot; curve 6 0: 1 2; curve 8000 0: 1 2"},
        {"Plot 5, v\nPlot \"add\", v\nPlot \"logy\"", ""},
        {R"-(Assert TryStr("Plot v, 1i") = 38)-", ""},
    });
}

TEST_F(ViewerCalls, ReadsOptionTexts) {
    // Names may be shortened and written in any case, with commas, semicolons or spaces between
    // them. Title swallows what follows, so "add" ends up in the title. Numbers may be expressions
    // on the macro's variables: with w = 20, "#w * 2 (w + 1)" is the size 40,21, and a missing
    // position is -1,-1. A parameter goes to the chosen diagram, or to -1 if its number starts
    // with 0. A zoom of 0.01 is raised to 0.1.
    ExpectAmongOthers({
        {R"(Plot v, "SPL,pl;  fra")", "curve c010 "},
        {R"(Plot v, "split2 flicker gaps varlen")", "curve a0160010 "},
        {R"(Plot v, v, "log date")", "curve 10051006 0: 1 2; curve 100a8000 "},
        {R"(Plot v, v, "logx 10^y time splitting")", "curve 10052006 0: 1 2; curve 10028000 "},
        {R"(Plot v, "Other=add init Title=a, b add")", "diagram 1 a, b add; curve 8004 "},
        {R"(Plot v, "Size=200, 100 Pos=0/7 Zoom=0")", "Plot 1e 0 200,100 0,7;"},
        {R"(w = 20 : Plot v, "Siz=#w * 2 (w + 1) add")", "Plot 6 0 40,21 -1,-1; curve 8040 "},
        {R"(w = 20 : Plot v, "Color=#w add")", "curve 8040 14:"},
        {R"(Plot v, "Font=12 Parameter=7,0.5 Param=07,2")",
         "set -1 3 12; set 1 7 0.5; set -1 7 2; diagram"},
        {R"(Plot v, "Mouse Window=2 Param=1,4")", "1 2; set 2 1 4; set 2 5 5.36871e+008;"},
        {R"(Plot M, "Zoom=2")", "zoom 2 2; image 1 4x3x16 0;"},
        {R"(Plot M, "Zoom=2 8")", "zoom 2 2; image 1 4x3x8 1;"},
        {R"(Plot M, "Zoom=0,0.01")", "zoom 0 0.1;"},
        {R"(Plot M, "Zoom=3,9 child")", "zoom 3 1;"},
        {R"(Plot M, "Opt16=5")", "words 1 5 0.1;"},
        {R"(Plot M, "Opt16=5,6/2")", "words 2 5 6;"},
        {R"(Plot M, "Opt16=5\6")", "words 4 5 6;"},
        {R"(Plot M, "Scale=3:")", "palette 4;"},
        {R"(Plot M, "Scale=3:-3")", "palette 4;"},
        {R"(Plot M, "Scale=3:4")", "palette 3;"},
    });
    // Errors inside an option's expression reach the macro, before anything has been sent to the
    // viewer.
    Expect({{R"-(o = "Color=(1 +" : Assert TryStr("Plot v, o") = 15)-", ""},
            {R"-(o = "Color=#Plot" : Assert TryStr("Plot v, o") > 0)-", ""}});
}

TEST_F(ViewerCalls, ShowsTheDataAsItWasWhenAnOptionChangesIt) {
    // The function puts a large matrix into `v` while the options are being read. The curve must
    // still have the old elements 1 and 2, so Plot has to hold on to its data until the options
    // are done.
    Expect({{"Plot v, \"Color=(Spoil())\"\nEnd\nFunction Spoil()\nv = Matrix(999, 999)\nReturn 3",
             "diagram 1 Plot; curve 8000 3: 1 2"}});
}

TEST_F(ViewerCalls, RemembersTheDiagramWithinARun) {
    // Runs one Plot per option text in a single macro and joins the number and title of each
    // diagram that was opened.
    const auto diagrams = [&](std::initializer_list<const char*> optionTexts) {
        std::string macro, titles;
        for (const char* text : optionTexts) macro += Format("Plot v, \"%s\"\n", text);
        const std::string calls = CallsOf(macro);
        for (size_t at = 0; (at = calls.find("diagram ", at)) != calls.npos;) {
            // The size of the literal includes its terminating zero, so 8 also skips the space
            // after the word.
            at += std::size("diagram");
            titles += calls.substr(at, calls.find(';', at) + 1 - at);
        }
        return titles;
    };
    // "add" stays with the diagram used last, and "init" goes back to the first.
    EXPECT_EQ(diagrams({"Window=2", "add", "add init"}), "2 Plot 2;2 Plot 2;1 Plot;");
    // "plus" makes the next Plot add to the same diagram, and the one after that starts anew.
    EXPECT_EQ(diagrams({"Window=2 plus", "", ""}), "2 Plot 2;2 Plot 2;1 Plot;");
    // The choice made by Select lasts, while Window holds for its own Plot alone.
    EXPECT_EQ(diagrams({"Select=4", "Window=5", ""}), "3 Plot 3;5 Plot 5;3 Plot 3;");
    // After a title of its own, the next Plot sends none, written as "-", and so leaves it alone.
    // Window numbers 33 and 0 both end up at diagram 1.
    EXPECT_EQ(diagrams({"Title=A", "", "Window=33", "Window=0"}), "1 A;1 -;1 Plot;1 Plot;");
}

TEST_F(ViewerCalls, MakesImagesOfMatricesAndOfVectorsWithARowLength) {
    // Real matrices go out as 16-bit words, complex ones as 24-bit colours, and "Byte" asks for 8
    // bits. M - 5 has negative elements and gets palette 4 instead of 3. "keep" leaves out the
    // fitting, and Color=0 wins over the number 2 before it.
    Expect({
        {"Plot M", "image 1 4x3x16 0; words 3 0 0; palette 3; fit; fit"},
        {R"(Plot M - 5, "Window=7 keep")", "image 7 4x3x16 0; words 3 0 0; palette 4"},
        {R"(Plot M * 1i, 2, "Size=0")", "image 1 4x3x24 1; palette 2; place 0,0 -1,-1 4"},
        {R"(Plot M, 2, "Byte Color=0 Size=50,40 Pos=1,2 Zoom=-1,1 fit")",
         "zoom -1 1; image 1 4x3x8 1; palette 0; place 50,40 1,2 3; zoom -1 1; fit; fit"},
    });
    // The row length comes from "sx" or from a number: 64 / 16 makes 4 rows. With "rgb" a pixel
    // takes 3 bytes, so 64 bytes hold 4 full rows of 15 and the rest is dropped. Two elements do
    // not fill a row of 3, and a matrix just 2 wide is drawn as a curve too.
    ExpectAmongOthers({
        {R"(Plot [1:64], "2d sx=16")", "image 1 16x4x16 0; words 3 0 0; palette 3;"},
        {R"(Plot Vector(64, 2), 16, "2d")", "image 1 16x4x16 0; words 3 0 0; palette 3;"},
        {R"(Plot Vector(64, 1), "2d sx=5 rgb")", "image 1 5x4x24 1;"},
        {R"(Plot v, "2d sx=3")", "curve"},
        {"Plot Matrix(2, 9)", "curve"},
    });
    CallsOf(R"(Plot M, "8 Scale=2,1")");
    // Scale=2,1 stores 2 * (element - 1), with negative results raised to 0: elements 0, 1, 2
    // become 0, 0, 2, and 11 becomes 20. The 9 after every four pixels is untouched padding.
    EXPECT_EQ(g_Pixels, (std::vector<uint8_t>{0, 0, 2, 4, 9, 6, 8, 10, 12, 9, 14, 16, 18, 20, 9}));
}

TEST_F(ViewerCalls, DoesNotBelieveAShapeThatTheElementsDoNotFill) {
    // Writes 1000000 into the memory 8 bytes before the elements. Twelve elements cannot fill such
    // a shape, so they are drawn as a curve, without reading past their end.
    ExpectAmongOthers({{"PokeL VarPtr(M) - 8, 1000000\nPlot M", "curve 8000 0: 0 1 2 3"}});
}

// A dialog without a font of its own has the base units of the system.
TEST_F(ViewerCalls, PutsAChildIntoTheCurrentDialogByItsUnits) {
    const LONG units = GetDialogBaseUnits();
    // A dialog unit is a quarter of the base width and an eighth of the base height, so 40 and 80
    // units are both 10 base units. 40000000 is WS_CHILD.
    const std::string expected =
        Format("Plot e 40000000 %d,%d 3,4;", 10 * LOWORD(units), 10 * HIWORD(units));
    ExpectAmongOthers({{R"(BeginDialog 0, 0, 99, 99, "Home"
                           Text 1, 1, "x"
                           EndDialog
                           Plot v, "child SizeDlg=40,80 Pos=3,4")",
                        expected.c_str()}});
}

TEST_F(ViewerCalls, AsksForTheStateOfTheDiagrams) {
    // pxSetDiagramParameter returns 131 for the first question, and 0x1083 is that plus 4096. The
    // answer to index 4 is passed on as it is, and index 5 is answered without a call.
    Expect({{"Assert !Diagram = 0x1083", "set -1 131 4096"},
            {"Assert !Diagram[4] = 0x84", "set -1 132 -1e-040"},
            {"Assert !Diagram[5] = 0", ""}});
}

using ViewerSearch = PlotTest;

// Ends with a new line so that a test can append an assertion of its own.
constexpr char kUsesEverything[] = R"(Plot [1, 2], "Font=3 Mouse"
                                      Plot Matrix(3, 3)
                                      Assert !ImgClick = 0 AND !Diagram = 0
                                      )";

TEST_F(ViewerSearch, WithoutALibraryNothingHappens) {
    // Plots are skipped and questions answered with 0 or an empty text. Run would report any
    // message box.
    Run(std::string(kUsesEverything) + R"(Assert !PixolaQ = "")");
}

TEST_F(ViewerSearch, RefusesALibraryThatCannotDrawCurvesEveryTime) {
    // Asked twice, because a module that was refused must not count as adopted the next time.
    EXPECT_FALSE(AdoptPixola(GetModuleHandleA("user32")));
    EXPECT_FALSE(AdoptPixola(GetModuleHandleA("user32")));
    Run(std::string(kUsesEverything) + R"(Assert !PixolaQ[1234] = "" AND !PixolaQ = "")");
}

TEST_F(ViewerSearch, TakesAnotherViewerForOneRunAndOursForGood) {
    const TempFolder folder;
    const ScopedValue startFolder(g_StartDir, folder.Path(""));
    for (const std::string name : {"Pixola.dll", "PixolaQ64.dll"}) {
        // Both names get the same file, so only the name can decide whether the library stays
        // loaded after the run.
        ASSERT_TRUE(CopyFileA(CURVES_ONLY_VIEWER, folder.Path(name).c_str(), TRUE));
        Run(kUsesEverything + ("Assert !PixolaQ = \"" + folder.Path(name) + '"'));
        EXPECT_EQ(GetModuleHandleA(name.c_str()) != nullptr, name == "PixolaQ64.dll");
    }
    // Windows does not delete a library that is still loaded, and `folder` is destroyed before the
    // fixture frees the viewer.
    FreePixola();
}

}  // namespace
