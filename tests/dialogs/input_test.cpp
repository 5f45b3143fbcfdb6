// The input dialogs, and the prompt of Start at Label.

#include "dialog_user.h"
#include "dialogs/engine/dialog_proc.h"
#include "dialogs/input/input_dialogs.h"

namespace {

using InputDialogs = DialogTest;

constexpr int kPrompt = 8800, kTextEdit = 8801, kNumberEdit = 8200;
constexpr int kSingleStep = 8600, kStepToCursor = 8601;

std::string TextOf(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

TEST_F(InputDialogs, ShowTheVariableAndTakeWhatIsTyped) {
    // The queued actions are used up in order, one for each input statement of the macro below.
    InDialog([](HWND dialog) {
        EXPECT_EQ(TextOf(dialog, kPrompt), "How many?");
        EXPECT_EQ(TextOf(dialog, kNumberEdit), "2.5");
        // A comma is accepted as the decimal sign: the macro must see -7.25.
        SetDlgItemTextA(dialog, kNumberEdit, "-7,25");
        // Posted, not sent, so that Enter passes through the message loop of the dialog like a
        // real key.
        PostMessageA(GetDlgItem(dialog, kNumberEdit), WM_KEYDOWN, VK_RETURN, 0);
    });
    // Leaves the field alone. Reading back the displayed digits of 1 / 3 would change the
    // variable.
    InDialog([](HWND dialog) { Press(dialog, IDOK); });
    InDialog([](HWND dialog) {
        EXPECT_EQ(TextOf(dialog, kTextEdit), "old");
        SetDlgItemTextA(dialog, kTextEdit, std::string(1000, 'x').c_str());
        Press(dialog, IDOK);
    });
    RunMacro(R"(n = 2.5 : third = 1 / 3 : s = "old"
        Input n, "How many?"
        Assert n = -7.25 AND !Result[0] = 1 AND !Error = 0
        Input third, ""
        Assert third = 1 / 3, "a number that is not touched keeps all its digits"
        StrInput s, "Name?"
        Assert Len(s) = 1000)");
    EXPECT_TRUE(reachedEnd);
}

TEST_F(InputDialogs, CancelDependsOnTheModeAndTheBreakOptions) {
    // Where goesOn is false, cancelling ends the macro, so it never reaches its last statement or
    // the Assert before it.
    const struct {
        const char* statements;
        bool hasButton;
        bool goesOn;
    } cases[] = {
        {"Input n, \"\"", true, false},
        {"Input n, \"\", 2", true, true},
        {"StrInput s, \"\", 1", false, true},
        {"SetBreak 1, 0\nInput n, \"\"", false, true},
        {"SetBreak 1, 0\nStrInput s, \"\", 3", true, true},
    };
    for (const auto& [statements, hasButton, goesOn] : cases) {
        SCOPED_TRACE(statements);
        InDialog([hasButton](HWND dialog) {
            EXPECT_EQ(GetDlgItem(dialog, IDCANCEL) != nullptr, hasButton);
            // A dialog has only one of the two fields; the call for the other finds no control and
            // does nothing.
            SetDlgItemTextA(dialog, kNumberEdit, "9");
            SetDlgItemTextA(dialog, kTextEdit, "9");
            // IDCANCEL arrives even where there is no button for it, and must then count as
            // cancelling too.
            Press(dialog, IDCANCEL);
        });
        RunMacro(std::string("n = 1 : s = \"a\"\n") + statements +
                 "\nAssert n = 1 AND s = \"a\" AND !Error = 1 AND !Result[0] = 0");
        EXPECT_EQ(reachedEnd, goesOn);
    }
}

TEST_F(InputDialogs, OneCanBeOpenedOverAnother) {
    double outer = 1, inner = 2;
    InDialog([&](HWND dialog) {
        SetDlgItemTextA(dialog, kNumberEdit, "10");
        // Runs a second dialog from inside the first one's action. The 10 is typed but not yet
        // taken, so the inner dialog must not disturb it. The next queued action goes to the inner
        // dialog, the only one enabled by then.
        EXPECT_TRUE(PromptNumber("inner", Cancel::Offered, inner));
        Press(dialog, IDOK);
    });
    InDialog([](HWND dialog) {
        SetDlgItemTextA(dialog, kNumberEdit, "20");
        Press(dialog, IDOK);
    });
    EXPECT_TRUE(PromptNumber("outer", Cancel::Offered, outer));
    EXPECT_EQ(outer, 10);
    EXPECT_EQ(inner, 20);
}

TEST_F(InputDialogs, OneThatCannotBeCreatedIsCancelled) {
    DialogSlot slot;
    EXPECT_FALSE(RunModalDialog(nullptr, slot, "MISSING"));
}

TEST_F(InputDialogs, F6GoesRoundTheStepOptions) {
    const auto ask = [&](int presses) {
        InDialog([=, this](HWND dialog) {
            for (int k = 0; k < presses; ++k) {
                // The dialog polls the key on its timer. One tick with the key up and one with it
                // down make a single press; without the first, repeated presses would look like a
                // key held down.
                SendMessageA(dialog, WM_TIMER, 1, 0);
                keysDown = {VK_F6};
                SendMessageA(dialog, WM_TIMER, 1, 0);
                keysDown = {};
            }
            EXPECT_FALSE(IsDlgButtonChecked(dialog, kSingleStep) &&
                         IsDlgButtonChecked(dialog, kStepToCursor));
            SetDlgItemTextA(dialog, kTextEdit, (TextOf(dialog, kTextEdit) + "2").c_str());
            Press(dialog, IDOK);
        });
        std::string label = "start";
        StepMode mode{};
        EXPECT_TRUE(PromptStartLabel(label, mode));
        EXPECT_EQ(label, "start2");
        return mode;
    };
    // The options go round in three steps: none, single step, to the cursor. Two presses give the
    // cursor here, so the choice of the call before was not kept.
    EXPECT_EQ(ask(1), StepMode::StartStepping);
    EXPECT_EQ(ask(2), StepMode::StartToCursor);
    EXPECT_EQ(ask(0), StepMode::None);

    // After a full round the choice is remembered.
    EXPECT_EQ(ask(4), StepMode::StartStepping);
    EXPECT_EQ(ask(0), StepMode::StartStepping);
    // Starting from the remembered single step, two presses pass the cursor option and end at
    // none.
    EXPECT_EQ(ask(2), StepMode::None);
}

}  // namespace
