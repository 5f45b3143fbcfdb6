/*
 * Runs small macros that fail and checks the box each error puts up and whether the run goes on
 * after it. A test hands source to a host that records its boxes and plays the user through
 * scripted answers and keys, then reads the variables the run left in g_Final. The editor tests
 * look at the caret instead. Boxes pile up over runs on one host, so loops that count them clear
 * the list before each run.
 */
#include "interp/run/error_report.h"

#include "interp/run/message_box.h"
#include "platform/native/late_function.h"
#include "run/run_fixture.h"

namespace {

using ErrorReport = RuntimeTest;
using ErrorInEditor = IdeTest;

TEST_F(ErrorReport, ShowsTheMessageWithTheStatementAndStops) {
    const std::pair<std::string, std::string> cases[] = {
        {"a = 1, Nonsense", "Syntax Error: Unknown command\n\na = 1, Nonsense"},
        {"Assert 0, \"why\" ; not this", "Error: Assertion failed\n\nAssert 0, \"why\""},
        {"StrExecute \"a = (\"", "Error: Wrong or Missing Bracket\n\na = ("},
        {"a = f()\nEnd\nFunction f()\nEndLoop", "Error: EndLoop without Loop\n\nEndLoop"},
        // The arguments are the caller's, also before the function is known.
        {"a = f(1)\na = f(1, Nonsense(1))\nEnd\nFunction f(x, y)\nReturn x",
         "Error: Undefined function\n\na = f(1, Nonsense(1))"},
        {"a = f(Nonsense(1))\nEnd\nFunction f(x)\nReturn x",
         "Error: Undefined function\n\na = f(Nonsense(1))"},
        {"GoTo nowhere", "Error: Label not found\n\nnowhere"},
        {"CallMacro \":x = 1\", \"nowhere\"", "Error: Label not found\n\nnowhere"},
        {"a = 1" + std::string(2044, ' ') + "1",
         "Error: Line too long\n\na = 1" + std::string(496, ' ')},
    };
    for (const auto& [source, text] : cases) {
        host.boxes.clear();
        // The added line tells whether the run went on: where no End or Return stands before it,
        // "after" would get its value if the error did not stop the macro.
        host.Run(source + "\nafter = 1");
        ASSERT_EQ(host.boxes.size(), 1u) << source;
        // The longest expected text has 22 characters of heading and 501 of the line, 523
        // together, so the cut shortens none.
        EXPECT_EQ(host.boxes[0].text, text.substr(0, 523));
        EXPECT_EQ(host.boxes[0].caption, "Macro Error");
        EXPECT_EQ(host.boxes[0].style, UINT{MB_ICONEXCLAMATION});
        EXPECT_FALSE(g_Final.contains("after")) << source;
    }
}

// Both stand at namespace scope because the handlers below capture nothing. Constant
// initialization cannot load a library, so the lookup is left to the call.
constinit LateFunction<decltype(::Beep)> g_BeepOfNoLibrary{"NoSuchLibrary.dll", "Beep"};
constinit LateFunction<decltype(::Beep)> g_NoSuchBeep{"kernel32.dll", "NoSuchBeep"};

TEST_F(ErrorReport, NamesTheDllOrTheFunctionThatABuiltInMisses) {
    const struct {
        Handler handler;
        int code;
        const char* text;
    } cases[] = {
        {[](Invocation&) { return g_BeepOfNoLibrary(0, 0) ? Error::None : Error::Internal; }, 24,
         "Error: Library not found: NoSuchLibrary.dll\n\nBeep"},
        {[](Invocation&) { return g_NoSuchBeep(0, 0) ? Error::None : Error::Internal; }, 25,
         "Error: Function in library not found: NoSuchBeep in kernel32.dll\n\nBeep"},
    };
    for (const auto& [handler, code, text] : cases) {
        const auto replaced = ReplaceBeep(handler);
        host.boxes.clear();
        // The same failure is met twice: TryStr turns it into a code and lets the macro go on,
        // then the bare Beep shows it and stops. The code and the single box together prove both.
        host.Run("code = TryStr(\"Beep\")\nBeep\nafter = 1");
        EXPECT_EQ(g_Final["code"], code) << text;
        ASSERT_EQ(host.boxes.size(), 1u) << text;
        EXPECT_EQ(host.boxes[0].text, text);
        EXPECT_FALSE(g_Final.contains("after")) << text;
    }
}

TEST_F(ErrorReport, CodesAbove99HaveNoMessageAnd99NoBox) {
    ReportMacroError(Error::Stopped);
    ReportMacroError(Error::InternalArrayOverflow);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Syntax Error 100\n\n");
}

TEST_F(ErrorReport, OffersCancelWhenErrorsDoNotStop) {
    // OK at First lets a become 1, and Cancel at Second ends the run before a becomes 2. With Ctrl
    // held, the second run ends at First, so a is never set.
    const char* source = "SetBreak 8, 0\nFirst\na = 1\nSecond\na = 2";
    host.answers = {IDOK, IDCANCEL};
    host.Run(source);
    EXPECT_EQ(host.boxes.at(0).style & MB_TYPEMASK, UINT{MB_OKCANCEL});
    EXPECT_EQ(g_Final["a"], 1);

    host.keysDown = {VK_CONTROL};
    host.Run(source);
    EXPECT_FALSE(g_Final.contains("a"));
}

TEST_F(ErrorReport, ARepeatedBoxIsShownOnlyAfterAWhile) {
    EXPECT_EQ(ShowMessageBox("same", "", MB_OK), IDOK);
    // No button has the id 0, so a caller can tell a box held back from one answered.
    EXPECT_EQ(ShowMessageBox("same", "", MB_OK), 0);
    Sleep(600);
    EXPECT_EQ(ShowMessageBox("same", "", MB_OK), IDOK);
}

TEST(MessageBoxes, AtMostThreeAreOpenAndAHandStopsTheRun) {
    struct NestingHost : TestHost {
        // Each box opens another before it returns, adding 1 to what that one gives. The fourth is
        // refused with 0, so the outermost returns 1 + 1 + 1 + 0 = 3. The growing text keeps the
        // nested boxes from counting as repeats.
        int ShowBox(HWND, const std::string& text, const std::string&, UINT) override {
            return 1 + ShowMessageBox(text + "+", "", MB_OK);
        }
    } host;
    g_Run.flags = ::Run::Running;
    EXPECT_EQ(ShowMessageBox("", "", MB_ICONHAND), 3);
    EXPECT_EQ(g_Run.flags, ::Run::ErrorShown);
}

TEST_F(ErrorInEditor, TheCaretGoesToWhereTheErrorWasMade) {
    const struct {
        const char* source;
        const char* message;
        // Counted from 0 over the whole source: in the first case "a = 1" and its line break take
        // 6 characters and "b = 2, " takes 7, so Bad starts at 13. A Loop 0 without its end is
        // marked itself, but once a body has been entered the mark is on the body's first line.
        int offset;
    } cases[] = {
        {"a = 1\nb = 2, Bad", "Unknown command", 13},
        {"a = 1\nIf 0\nIf 1\nEndIf\n", "If without endif", 6},
        {"a = 1\nIfEqual 1, 2", "If without endif", 6},
        {"a = 1\nLoop 0\nb = 2", "Loop without EndLoop", 6},
        {"Loop 2\nb = 2\nc = 3", "Loop without EndLoop", 7},
        {"a = 1\nGoSub x\nb = 2", "Label not found", 6},
        {"a = 1\nb = f() + g()\nFunction f()\nReturn 1", "Undefined function", 6},
        // On the second pass the line has a cached tree and waits for f; what goes wrong behind
        // the call is reported at the line once it goes on.
        {"Loop 2\nb = f(!ix) * 2\nEndLoop\nEnd\nFunction f(k)\nIf (k = 1) Return \"a\"\nReturn k",
         "Extra Character", 7},
    };
    FakeEditor& editor = Open("");
    for (const auto& [source, message, offset] : cases) {
        editor.text = source;
        host.boxes.clear();
        DispatchRunCommand(RunCommand::Go);
        ASSERT_EQ(host.boxes.size(), 1u) << source;
        EXPECT_NE(host.boxes[0].text.find(message), std::string::npos) << source;
        EXPECT_EQ(editor.selection.start, offset) << source;
    }
}

TEST(ErrorWithShift, PausesTheIdeAndLetsQuodrexGoOn) {
    // The report waits until Shift is let go.
    struct ShiftHost : TestHost {
        using TestHost::TestHost;
        // Shift reads as held for two looks and then as released, so the wait ends. Other keys do
        // not use up a look.
        bool IsKeyDown(int key) const override { return key == VK_SHIFT && looks++ < 2; }
        mutable int looks = 0;
    };
    for (const auto kind : {TestHost::Kind::Runtime, TestHost::Kind::Ide}) {
        // A new host for each kind starts the count of looks at 0 again.
        ShiftHost host(kind);
        RecordFinalVariables();
        host.Run("Bad\nafter = 1");
        EXPECT_EQ(g_Final.contains("after"), kind == TestHost::Kind::Runtime);
    }
}

}  // namespace
