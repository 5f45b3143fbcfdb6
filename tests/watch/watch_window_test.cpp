// The watch window, worked by messages while a macro pauses.

#include <gtest/gtest.h>

#include "dialogs/display/output_box.h"
#include "dialogs/engine/dialog_slot.h"
#include "dialogs/watch/watch_controls.h"
#include "interp/host_tools.h"
#include "interp/run/debugger/break_condition.h"
#include "interp/run/debugger/run_commands.h"
#include "platform/gui/window_text.h"
#include "support/test_host.h"

namespace {

using Texts = std::vector<std::string>;
using enum WatchButton;

// An IDE host that notes the words help is asked for and reports success, so that no help has to
// be opened.
struct HostWithHelp : TestHost {
    HostWithHelp() : TestHost(Kind::Ide) {}

    bool OpenHelpOnWord(std::string_view word) override {
        helpWords.emplace_back(word);
        return true;
    }

    Texts helpWords;
};

// The window is opened by the constructor and worked through WM_COMMAND messages. Its options can
// outlast it, so the destructor switches off those still checked before closing it. A message box
// that a test has not taken with TakeBox makes the test fail there.
class WatchWindow : public testing::Test {
protected:
    WatchWindow() { DispatchRunCommand(RunCommand::WatchWindow); }

    ~WatchWindow() override {
        // The option ids run on without a gap from Commands, and the loop ends at the first id
        // that has no control.
        for (int id = static_cast<int>(WatchOption::Commands); slot_.Control(id); ++id) {
            if (IsDlgButtonChecked(slot_.hwnd, id)) Toggle(WatchOption{id});
        }
        Close();
        EXPECT_TRUE(host_.boxes.empty()) << host_.boxes.front().text;
    }

    // Runs the macro and acts where it pauses first: at a Stop, or at its end.
    void WhilePaused(const std::string& macro, const std::function<void()>& act) {
        editor_ = &host_.AddEditor("C:\\watched.mac", macro);
        bool paused = false;
        host_.onPause = [&] {
            // Only the first pause runs the actions. The Stop after them ends the macro, so that
            // Go returns.
            if (!std::exchange(paused, true)) act();
            DispatchRunCommand(RunCommand::Stop);
        };
        DispatchRunCommand(RunCommand::Go);
        // Without this, a macro that never paused would skip the checks in act and still pass.
        EXPECT_TRUE(paused);
    }

    // The message is sent, not posted, so its effect is there when the call returns.
    void Command(int id) { SendMessageA(slot_.hwnd, WM_COMMAND, id, 0); }
    void Toggle(WatchOption option) { Command(static_cast<int>(option)); }
    void Press(WatchButton button) { Command(static_cast<int>(button)); }

    void Press(WatchButton button, const std::string& input) {
        SetWindowTextA(Input(), input.c_str());
        Press(button);
    }

    // CB_SETCURSEL does not notify the dialog, so the selection change a user would cause is sent
    // by hand.
    void Pick(int index) {
        SendMessageA(Output(), CB_SETCURSEL, index, 0);
        Command(MAKEWPARAM(kWatchOutputBox, CBN_SELCHANGE));
    }

    void Close() {
        Command(IDCANCEL);
        host_.DispatchMessages();
    }

    HWND Input() const { return slot_.Control(kWatchInputBox); }
    HWND Output() const { return slot_.Control(kWatchOutputBox); }

    std::string ValueOf(const std::string& expression) {
        Press(ShowValue, expression);
        return WindowText(Output());
    }

    static Texts List(HWND box) {
        Texts texts(SendMessageA(box, CB_GETCOUNT, 0, 0));
        for (size_t k = 0; k < texts.size(); ++k) {
            // The length leaves out the terminating zero that CB_GETLBTEXT also writes. It lands
            // on the terminator the string already has.
            texts[k].resize(SendMessageA(box, CB_GETLBTEXTLEN, k, 0));
            SendMessageA(box, CB_GETLBTEXT, k, reinterpret_cast<LPARAM>(texts[k].data()));
        }
        return texts;
    }

    std::string Selected() const {
        const auto [start, end] = editor_->selection;
        return editor_->text.substr(start, end - start);
    }

    // Empties the host's list, which also keeps the destructor from reporting the box. With no box
    // or several, the returned text matches no expected one.
    std::string TakeBox() {
        const auto boxes = std::exchange(host_.boxes, {});
        return boxes.size() == 1 ? boxes[0].caption + ": " + boxes[0].text : "not one box";
    }

    HostWithHelp host_;
    FakeEditor* editor_ = nullptr;
    // A reference to the slot kept for this window's id, so it shows a null hwnd once the window
    // is closed.
    DialogSlot& slot_ = GetDialogSlot(kWatchWindowId);
};

TEST_F(WatchWindow, ExecutesAndEvaluatesInThePausedMacro) {
    WhilePaused("x = 20\nStop\nEnd\nFunction Twice(n)\nReturn 2 * n", [&] {
        Press(Execute, "x += 1");
        EXPECT_EQ(ValueOf("Twice(x)"), "42");
        Press(Execute, "x = (1");
        EXPECT_EQ(TakeBox(), "Macro Error: Error: Wrong or Missing Bracket\n\nx = (1");
        // The missing bracket in a plotted text must raise no box, since the destructor would
        // report it, and must leave the macro and its x = 21 alone.
        Press(Plot, "(x");
        EXPECT_EQ(ValueOf("x"), "21");
        EXPECT_TRUE(g_Run.IsMacroRunning());
    });
}

TEST_F(WatchWindow, EnterExecutesAndLeavesTheWindowOpen) {
    SetWindowTextA(Input(), "typed = 7");
    // The key goes to the edit field inside the combo box. It is posted so that it passes through
    // the host's message loop, and the IDOK after it must not close the window.
    PostMessageA(GetWindow(Input(), GW_CHILD), WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(slot_.hwnd, WM_COMMAND, IDOK, 0);
    host_.DispatchMessages();
    EXPECT_EQ(ValueOf("typed"), "7");
}

TEST_F(WatchWindow, TakesALongInputWhole) {
    std::string sum = "0";
    while (sum.size() < 400) sum += "+1";
    Press(Plot, "[" + sum + "]");
    Toggle(WatchOption::Unhide);
    EXPECT_EQ(List(Input()), Texts{"[" + sum + "]"});
    SetWindowTextA(Input(), sum.c_str());
    Toggle(WatchOption::Functions);
    // Refilling the list must not cut or replace what stands in the input field.
    EXPECT_EQ(WindowText(Input()), sum);

    while (sum.size() < 2100) sum += "+1";
    // The text now has 2101 characters: a zero and 1050 times "+1". It is evaluated to its end
    // even though a box calls it too long.
    EXPECT_EQ(ValueOf(sum), "1050");
    EXPECT_PRED_FORMAT2(testing::IsSubstring, "too long", TakeBox());
}

TEST_F(WatchWindow, KeepsAHistoryOfItsInput) {
    for (const char* text : {"a = 1", "b = 2", "a = 1", "", "A = 1"}) Press(Execute, text);
    // The newest entry comes first. The repeated "a = 1" is neither added again nor moved, the
    // empty input leaves no entry, and "A = 1" counts as different because of its case.
    EXPECT_EQ(List(Input()), (Texts{"A = 1", "b = 2", "a = 1"}));
    // With Ctrl held down, a text already in the list does go to the front.
    host_.keysDown = {VK_CONTROL};
    Press(Execute, "b = 2");
    EXPECT_EQ(List(Input()).front(), "b = 2");
}

TEST_F(WatchWindow, OffersTheVocabulary) {
    const auto offers = [&](const char* text) { return std::ranges::count(List(Input()), text); };
    const auto offersOne = [&](std::string_view start) {
        return std::ranges::any_of(List(Input()), [&](const auto& entry) {
            return std::string_view(entry).starts_with(start);
        });
    };
    Toggle(WatchOption::Commands);
    EXPECT_TRUE(offers("EndLoop") && !offers("sin(0)"));
    EXPECT_TRUE(offersOne("Append ") && !offersOne("quoGetHits"));  // The solvers' are left out.
    Toggle(WatchOption::Functions);
    Toggle(WatchOption::SystemVariables);
    // This switches the commands off again, so the list must drop them and keep the two kinds
    // added since.
    Toggle(WatchOption::Commands);
    EXPECT_TRUE(!offers("EndLoop") && offers("sin(0)") && offers("!PixolaQ"));
    EXPECT_TRUE(std::ranges::is_sorted(List(Input()), [](const auto& a, const auto& b) {
        return _stricmp(a.c_str(), b.c_str()) < 0;
    }));

    Press(Signature, "DrawVector v, 1");
    // Only the leading word is looked up, and the arguments behind it are ignored. Help treats
    // "sin(0)" the same way and falls back to the window's own page for an empty input.
    EXPECT_EQ(TakeBox(), "DrawVector: Mlllllfll");
    Press(Help, "sin(0)");
    Press(Help, "");
    EXPECT_EQ(host_.helpWords, (Texts{"sin", "Watchwindow"}));
}

TEST_F(WatchWindow, OptionsShapeValuesAndReports) {
    Toggle(WatchOption::Precision);
    // The first 17 characters are "0." and 15 digits; later digits are not compared.
    EXPECT_EQ(ValueOf("1 / 3").substr(0, 17), "0.333333333333333");
    Press(Data, "1 + 1");
    Press(Data, "2 + 2");
    EXPECT_EQ(host_.dataText, "1 + 1 = 2\r\n2 + 2 = 4");
    // Until now reports were added line by line. With Clear on, the next one replaces them, so the
    // text starts with the new expression.
    Toggle(WatchOption::Clear);
    Press(Memory, "\"AB\"");
    EXPECT_TRUE(host_.dataText.starts_with("\"AB\" = ")) << host_.dataText;
    EXPECT_PRED_FORMAT2(testing::IsSubstring, "41 42 00", host_.dataText);
}

TEST_F(WatchWindow, FollowsAConsolesSwitchesAndRemembersHex) {
    g_WatchOutput->FollowSwitches(Display::Hex);
    EXPECT_TRUE(IsDlgButtonChecked(slot_.hwnd, static_cast<int>(WatchOption::Clear)));
    Close();
    // The hex setting lives in a global and outlasts the window, so the window opened next shows
    // 256 * 16 = 4096 as 0x1000.
    EXPECT_TRUE(g_HexDisplay && !slot_.hwnd);

    g_HostTools.showWatchWindow("256 * 16");
    host_.DispatchMessages();
    EXPECT_EQ(WindowText(Output()), "0x1000");
    Toggle(WatchOption::Hex);
    EXPECT_FALSE(g_HexDisplay);
}

TEST_F(WatchWindow, ListsVariablesElementsAndMembers) {
    const char macro[] = R"(zeta = 1 : __hidden = 2 : Beta = [5, 6] : point.y = 4 : point.x = 3
                            Work(9)
                            End
                            Function Work(n)
                            Stop
                            Return)";
    WhilePaused(macro, [&] {
        Press(Variables);
        // The local variable comes first, marked "(L)", and the others follow by name regardless
        // of case. Names that start with two underscores are left out until Unhide is on.
        EXPECT_EQ(List(Output()), (Texts{"n(L) = 9", "Beta = Matrix 2 * 1",
                                         "point = Object #1: point", "zeta = 1"}));
        EXPECT_TRUE(SendMessageA(Output(), CB_GETDROPPEDSTATE, 0, 0));
        Pick(0);
        // Picking an entry puts the bare name into the input, without the mark or the value.
        EXPECT_EQ(WindowText(Input()), "n");
        Toggle(WatchOption::Unhide);
        Press(Variables);
        EXPECT_EQ(List(Output()).at(1), "__hidden = 2");

        EXPECT_EQ(ValueOf("point"), "Object #1: point");
        Pick(1);
        // Members are sorted too: point.x takes index 0 although point.y was assigned first.
        EXPECT_EQ(WindowText(Input()), "point.y");

        Press(ShowValue, "Beta");
        EXPECT_EQ(List(Output()), (Texts{"0,0: 5", "1,0: 6"}));
        Pick(1);
        // An element leads back to its whole matrix, not to the element alone.
        EXPECT_EQ(WindowText(Input()), "Beta");
    });
}

TEST_F(WatchWindow, LeadsToTheCallsThatAreStillOpen) {
    WhilePaused(
        "x = 1\r\n  GoSub outer\r\nEnd\r\nLabel outer\r\nInner(1)\r\nReturn\r\n"
        "Function Inner(n)\r\nStop\r\nx = 2\r\nReturn",
        [&] {
            Press(History);
            EXPECT_EQ(List(Output()),
                      (Texts{" 2:   9  x = 2", " 1:   5  Inner(1)", " 0:   2  GoSub outer"}));
            Pick(1);
            EXPECT_EQ(Selected(), "Inner(1)");

            // This ends the call of Inner while the output still lists three levels. The entry for
            // GoSub still leads to its line, but the entry for the finished level must leave the
            // selection as it was.
            Press(Execute, "Return");
            Pick(2);
            EXPECT_EQ(Selected(), "  GoSub outer");
            Pick(0);
            EXPECT_EQ(Selected(), "  GoSub outer");
        });
    WhilePaused("x = 1\r\nx = 2", [&] {
        Press(History);
        EXPECT_EQ(List(Output()), Texts{" 0:   2  x = 2"});
    });
}

TEST_F(WatchWindow, LeadsToLabelsAndTheirUses) {
    const std::string longLabel = "Label " + std::string(130, 'z');
    editor_ = &host_.AddEditor("", "GoSub b ; Label no\r\nGoTo b\r\nLabel b\r\nLabel = 1\r\n" +
                                       longLabel + std::string(12340, '\n') + "Function a(x)");
    Press(Labels);
    EXPECT_EQ(List(Output()),
              (Texts{"   3  Label b", "   5  " + longLabel, "12345  Function a(x)"}));
    Press(References);
    EXPECT_EQ(List(Output()).at(1), "   2   GoTo b");

    Toggle(WatchOption::Sort);
    Press(References);
    // Uses follow the label they lead to, with C for the GoSub and J for the GoTo. The long name
    // is cut to 127 characters and loses its line number.
    EXPECT_EQ(List(Output()),
              (Texts{"a(x)            12345", "b                  3", "b             C    1",
                     "b             J    2", std::string(127, 'z')}));
    Pick(0);
    EXPECT_EQ(Selected(), "Function a(x)");
    // The cut entry still selects the full label, so the target cannot come from the text shown.
    Pick(4);
    EXPECT_EQ(Selected(), longLabel);
}

TEST_F(WatchWindow, PromptsForTheStopCondition) {
    const auto prompt = std::exchange(g_HostTools.promptStopCondition, [](std::string& condition) {
        condition = "x > 3";
        return true;
    });
    PostMessageA(Input(), WM_SYSCHAR, 'b', 0);
    host_.DispatchMessages();
    EXPECT_EQ(g_Run.breakCondition, "$x > 3");
    g_HostTools.promptStopCondition = prompt;
    // The condition is global too and would otherwise stay in force for macros run by later tests.
    SetBreakCondition({});
}

TEST(BlockSearch, GoesToTheLineThatClosesTheBlock) {
    TestHost host(TestHost::Kind::Ide);
    FakeEditor& editor = host.AddEditor("", R"(Loop 3
        If a
            If (b) c = 1
            If b
                Loop
                EndLoop
            Else
            End If
        ElseIf c
            BeginDialog 0, 0, 9, 9
            EndDialog
        Else
        EndIf
    EndLoop
    Loop
    x[ = 1)");
    const auto from = [&](int line) {
        editor.PutCaretOnLine(line);
        DispatchRunCommand(RunCommand::FindBlockStart);
        return editor.CaretLine();
    };
    const int cases[][2] = {{1, 14}, {2, 9},  {3, 9},   {4, 7},   {5, 6},
                            {7, 8},  {9, 12}, {10, 11}, {12, 13}, {13, 13}};
    for (const auto& [line, closing] : cases) EXPECT_EQ(from(line), closing) << line;
    EXPECT_TRUE(host.boxes.empty());

    EXPECT_EQ(from(15), 15);
    EXPECT_EQ(host.boxes.size(), 1u);
    editor.text = "x = 1\nLoop\nx = 2";
    // A Loop that is not closed before the text ends also leaves the caret in place.
    EXPECT_EQ(from(2), 2);
}

}  // namespace
