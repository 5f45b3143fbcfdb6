/*
 * Checks how the values of macro expressions turn into text: as one line, as items in an output
 * box, as a long report in the data window, as a hex dump and as a list of variables. The fixture
 * runs an empty macro on a test host and then executes commands that create the variables the
 * tests refer to by name. Results are read from return values, from a box that records what it is
 * given, or from the host's text.
 */
#include "dialogs/display/value_display.h"

#include <gtest/gtest.h>

#include "base/scoped.h"
#include "dialogs/display/hex_dump.h"
#include "dialogs/display/value_report.h"
#include "dialogs/display/variable_list.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/lifecycle.h"
#include "interp/run/run_state.h"
#include "support/test_host.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kRule = std::string(79, '=') + "\r\n";

struct FakeBox : OutputBox {
    Flags<Display> CurrentFlags() const override { return Display::Hex; }
    void FollowSwitches(Flags<Display>) override {}
    void SetText(const std::string& shown) override { text = shown; }
    void ShowItems(std::span<const std::string> items, Flags<Display>) override {
        list.assign(items.begin(), items.end());
    }
    void ShowMembers(double, std::span<const std::string> members, Flags<Display> flags) override {
        ShowItems(members, flags);
    }

    std::string text;
    Lines list;
};

class ValueDisplay : public testing::Test {
protected:
    ValueDisplay() {
        host.Run("");
        ClearDataWindow();
        Execute("[n = 255] [s = \"hi\"] [StrDef big, 9, 1] [big += \"A\"] [p.x = 1] [p.s = s]");
        Execute("[VectInit v, 2, 1.5, 8] [VectInit wide, 1, -1, 9] [m = [1, 2; 3, 1/3]]");
    }

    // ASSERT_EQ returns from the function it stands in, which a constructor does not allow, so the
    // check needs this void helper. A failure leaves just the helper; the test itself goes on.
    static void Execute(std::string_view text) { ASSERT_EQ(ExecCommandString(text), Error::None); }

    std::string Reported(std::string_view expression, Flags<Display> flags = {}) {
        ClearDataWindow();
        ShowValue(expression, nullptr, flags | Display::Report);
        return host.dataText;
    }

    TestHost host{TestHost::Kind::Ide};
    FakeBox box;
};

TEST_F(ValueDisplay, GivesOneLineForEverySortOfValue) {
    // In "\\x\\d\\q n" the later switches undo \x. 9007199254740993 is 2^53 + 1, which a double
    // would round to an even neighbour, so its last digit shows that the value is held more
    // exactly. Matrix sizes name the columns first: two rows of three are 3 * 2.
    const std::pair<const char*, const char*> cases[] = {
        {"1/3", "0.333333333333"},
        {"\\p 1/3", "0.33333333333333331"},
        {"\\x n + 1", "0x0100"},
        {"\\x\\d\\q n", "255"},
        {"\\x -1", "0XFFFFFFFFFFFFFFFF"},
        {"9007199254740993.0", "9007199254740993"},
        {"1 + 2i", "Complex(1, 2)"},
        {"0h2^70", "1180591620717411303424"},
        {"s + \"!\"", "\"hi!\""},
        {"big", "\"A\""},
        {"\\a big", "Vector 1 * 1 Bytes"},
        {"v", "Vector 2 * 8 Bytes Float"},
        {"wide", "Vector 1 * 8 Bytes Int64"},
        {"[1, 2, 3; 4, 5, 6] * 1i", "Matrix 3 * 2 [x * y] Complex"},
        {"p", "Object #1: p"},
        {"nothing", "Undefined"},
        {"!NaN[99]", ""},
        {"\\x", ""},
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(ShowValue(expression, nullptr, {}).text, expected) << expression;
    }
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(host.dataText, "");
}

TEST_F(ValueDisplay, CutsALongText) {
    Execute("StrFillUp long, 5000, 'x'");
    EXPECT_EQ(ShowValue("long", &box, {}).text, '"' + std::string(4049, 'x') + "...");
    EXPECT_EQ(box.text, std::string(4096, 'x'));
}

TEST_F(ValueDisplay, ReportsAnErrorAndCreatesNothing) {
    const auto variables = RunEmptyMacro().locals->Count();
    // index does not exist and the bracket stays open. Looking at such an expression must not
    // leave a new variable behind, so the number of locals has to stay the same.
    EXPECT_EQ(ShowValue("v[index] + (", nullptr, {}).text, "");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(host.boxes[0].text.ends_with("v[index] + ("));
    EXPECT_EQ(RunEmptyMacro().locals->Count(), variables);
}

TEST_F(ValueDisplay, ListsTheContentsInTheOutputBox) {
    const std::pair<const char*, Lines> cases[] = {
        {"v", {"0: 1.5", "1: 1.5"}},
        {"\\a big", {"0: 65 'A'"}},
        {"\\x wide", {"0: 0xFFFFFFFFFFFFFFFF"}},
        {"[1, 2; 3, 4]", {"0,0: 1", "1,0: 2", "0,1: 3", "1,1: 4"}},
        {"[1i, 2]", {"0,0: Complex(0, 1)", "1,0: Complex(2, 0)"}},
        {"p", {"x = 1", "s = \"hi\""}},
    };
    for (const auto& [expression, expected] : cases) {
        const std::string text = ShowValue(expression, &box, {}).text;
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.list, expected) << expression;
    }

    // Comes after the cases above because it changes their labels: there the column came first and
    // counting began at 0, here the row comes first and counting begins at 1. Of the 5000 elements
    // in many, the box gets 3000.
    Execute("[SetMatrixBase 1, \"rc\"] [VectInit many, 5000]");
    ShowValue("[1, 2]", &box, {});
    EXPECT_EQ(box.text, "Matrix 1 * 2 [row * col]");
    EXPECT_EQ(box.list, (Lines{"1,1: 1", "1,2: 2"}));
    ShowValue("many", &box, {});
    EXPECT_EQ(box.list.size(), 3000u);
}

TEST_F(ValueDisplay, WritesLongReports) {
    EXPECT_EQ(Reported("n"), "n\r\nType: Number\r\n" + kRule + "255");
    EXPECT_EQ(Reported("s"),
              "s\r\nType: String,  Lenght: 2, MaxLenght: 20\r\n" + kRule + "\"hi\"\r\n");
    EXPECT_EQ(Reported("0h7"), "0h7\r\nType: Hnum (S=1, R=0)\r\n" + kRule + "7");
    EXPECT_EQ(Reported("v"), "v\r\nVector 2 * 8 Bytes Float\r\n\r\n    0:\t1.5\r\n    1:\t1.5\r\n");
    EXPECT_EQ(Reported("m"),
              "m\r\nMatrix 2 * 2 [x * y]\r\n\r\n\t0\t1\r\n------------------------\r\n"
              "    0:\t1\t2\r\n    1:\t3\t0.33333\r\n");
    Execute("[ListInit names] [ListAdd names, s]");
    EXPECT_EQ(Reported("names"),
              "names\r\nType: String List (1), Lenght: 1\r\n" + kRule + "  1: \"hi\"\r\n");
    EXPECT_EQ(ShowValue("names", &box, {}).text, "String list 1, Lenght 1");
    EXPECT_EQ(box.list, Lines{"1: hi"});
    Execute("q := p");
    EXPECT_EQ(Reported("q"),
              "q\r\nType: Object #2: q of p, Lenght: 2\r\n" + kRule + "x = 1\r\ns = \"hi\"\r\n");
    EXPECT_NE(Reported("\\m s").find("68 69 00    "), std::string::npos);
    EXPECT_EQ(Reported("\\m 0", Display::ShortReport), "0 = 0\r\nNo data\r\n");
}

TEST_F(ValueDisplay, DumpsTheHeaderOfABlockThatLies) {
    // Overwrites the 32 bits at byte 16 of v's block, where its element count of 2 stands. The
    // report then shows 64 bytes of the block instead of the elements: two heading lines and four
    // rows of 16. The count is put back at the end, so that v is whole again before the fixture
    // goes.
    Execute("SetBits VarType(v, 0x200) + 0, 16 * 8, 32, 1000000");
    const std::string report = Reported("v");
    EXPECT_EQ(std::ranges::count(report, '\n'), 2 + 64 / 16);
    Execute("SetBits VarType(v, 0x200) + 0, 16 * 8, 32, 2");
}

TEST_F(ValueDisplay, HexDumpStopsWhereMemoryEnds) {
    // The text fills the last 16 bytes of the page, so just 16 of the 256 bytes asked for can be
    // read. Address space is handed out in steps of 64 KB, so no other block can follow directly.
    // The fixed address is part of the expected line: 0x50000000 + 4080 = 0x50000FF0.
    auto* page = static_cast<char*>(VirtualAlloc(reinterpret_cast<void*>(0x5000'0000), 4096,
                                                 MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(page, nullptr);
    std::memcpy(page + 4080, "Hello\n\x81 world 12", 16);

    std::string out = "title";
    HexDump(page + 4080, out, 256);
    EXPECT_EQ(out,
              "title\r\n0x50000FF0  48 65 6C 6C 6F 0A 81 20  77 6F 72 6C 64 20 31 32   "
              "Hello.. world 12\r\n");
    VirtualFree(page, 0, MEM_RELEASE);
}

TEST_F(ValueDisplay, ExecutesOrShows) {
    // The cases run in order on the same n: after n = 7, n + 1 gives 8. A leading > runs a call
    // without showing its value, and a leading : has the text taken as a command.
    const std::tuple<const char*, const char*, Error> cases[] = {
        {"?n", "255", Error::None},        {"n = 7", "", Error::None},
        {"n + 1", "8", Error::None},       {"2 * n", "14", Error::None},
        {"Max(n, 9)", "9", Error::None},   {"n = 1: Cond(n, s + s, 0)", "\"hihi\"", Error::None},
        {"> Max(n, 9)", "", Error::None},  {":n + 1", "", Error::UnknownCommand},
        {"n = (1", "", Error::BadBracket},
    };
    for (const auto& [text, expected, code] : cases) {
        Error error;
        EXPECT_EQ(ExecAndShow(text, nullptr, {}, error).text, expected) << text;
        EXPECT_EQ(error, code) << text;
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ValueDisplay, ThePrintStatementAppendsLineByLine) {
    host.Run("x = 2\r\n? x * 3 : x = 5\r\n?x\r\n? \"a\"\r\n?\\t \"b\"\r\n?\\T \"c\"\r\nStop");
    EXPECT_EQ(host.dataText, "x * 3 = 6\r\nx = 5\r\n\"a\" = \"a\"\r\nbc\r\n");
    EXPECT_TRUE(host.consoleText.starts_with("x * 3 = 6\r\nx = 5\r\n"));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(ValueDisplay, OnlyTwoQuestionMarksUseTheWatchWindow) {
    const ScopedValue watch(g_WatchOutput, &box);
    Execute("? 256");
    EXPECT_EQ(box.text, "");
    Execute("?? 257");
    EXPECT_EQ(box.text, "0x0101");
}

TEST_F(ValueDisplay, ListsTheVariablesOfACall) {
    Lines macro, frame, all;
    // Stop inside f pauses the run, and the lists are taken while its frame still exists. The
    // static calls appears among the macro's variables, not in the frame, and a shows the value of
    // total, to which it refers. g_Run.Stop() then ends the run.
    host.onPause = [&] {
        const MacroContext& context = *g_Run.currentMacro;
        if (context.CallDepth() == 1) {
            macro = ListVariables(context, *context.locals, {});
            frame = ListVariables(context, *context.frameTables[1], {.hexadecimal = true});
            all = ListVariables(context, *context.locals, {.showHidden = true});
        }
        g_Run.Stop();
    };
    host.Run(
        "__own = 1: z = 2i: h = -0h5: VectInit v, 3, 0, 5: Global total\r\nf(total, 256)\r\n"
        "Function f(&a, b)\r\nStatic calls\r\ncalls = 1\r\nStop\r\nReturn");
    EXPECT_EQ(macro, (Lines{"z = Complex(0, 2)", "h = -0h5", "v = Vector 3 * 4 Bytes F",
                            "total(X) = 0", "calls(S) = 1"}));
    EXPECT_EQ(frame, (Lines{"a(RL) = 0x0000", "b(L) = 0x0100"}));
    EXPECT_EQ(all.size(), macro.size() + 1);
}

}  // namespace
