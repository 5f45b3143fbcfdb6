// What the engine does for a dialog that keeps its slot between openings.

#include "dialog_user.h"
#include "dialogs/engine/dialog_proc.h"
#include "dialogs/macro/dialog_template.h"

namespace {

// The three radio buttons take consecutive ids from kFirstOfThree on.
constexpr int kInteger = 9500, kCheck = 8600, kFirstOfThree = 9830;
constexpr int kStrictCombo = 9540, kFreeCombo = 9541;

class Engine : public DialogTest {
protected:
    // The second combo box carries the flag that lets it keep a text which is not in its list.
    Engine() { slot.values.combos = {{{"red", "green"}}, {{"one"}, true}}; }
    ~Engine() override { DestroyWindow(slot.hwnd); }

    // Replaces the window but leaves the slot alone, so whatever a dialog remembers from one
    // opening to the next must come from the slot.
    void Open(bool withCheckBox = true) {
        DestroyWindow(slot.hwnd);
        DialogTemplate layout({{10, 10, 100, 60}, "Engine"});
        const auto add = [&](ControlClass kind, int id, DWORD style, const char* text = "") {
            layout.AddTemplateItem({kind, {0, 0, 40, 40}, id, style | WS_TABSTOP, text});
        };
        add(ControlClass::Edit, kInteger, ES_AUTOHSCROLL, "12.9");
        add(ControlClass::Button, IDOK, BS_DEFPUSHBUTTON);
        if (withCheckBox) add(ControlClass::Button, kCheck, BS_CHECKBOX);
        for (int k = 0; k < 3; ++k) add(ControlClass::Button, kFirstOfThree + k, BS_RADIOBUTTON);
        add(ControlClass::ComboBox, kStrictCombo, CBS_DROPDOWN);
        add(ControlClass::ComboBox, kFreeCombo, CBS_DROPDOWN);
        AddModelessWindow(CreateDialogIndirectParamA(nullptr, layout.Start(), nullptr, DialogProc,
                                                     reinterpret_cast<LPARAM>(&slot)));
    }

    std::string LeaveCombo(int id, const char* typed) {
        SetWindowTextA(slot.Control(id), typed);
        // Setting the text from code moves no focus, so the notification of leaving the box is
        // sent by hand.
        SendMessageA(slot.hwnd, WM_COMMAND, MAKEWPARAM(id, CBN_KILLFOCUS), 0);
        return WindowText(slot.Control(id));
    }

    LONG LeftEdgeWhenReopenedFrom(POINT place) {
        slot.values.position = place;
        Open();
        RECT frame{};
        GetWindowRect(slot.hwnd, &frame);
        return frame.left;
    }

    DialogSlot slot;
};

TEST_F(Engine, KeepsValuesWhileTheControlsStayTheSame) {
    Open();
    // The template says "12.9", and an integer field takes 12 from it.
    EXPECT_EQ(slot.values.ints, std::vector{12});
    Press(slot.hwnd, kCheck);
    Press(slot.hwnd, kFirstOfThree + 2);

    Open();
    EXPECT_TRUE(IsDlgButtonChecked(slot.hwnd, kCheck));
    EXPECT_TRUE(IsDlgButtonChecked(slot.hwnd, kFirstOfThree + 2));
    EXPECT_EQ(LeftEdgeWhenReopenedFrom({100, 100}), 100);
    EXPECT_NE(LeftEdgeWhenReopenedFrom({700, 10}), 700);

    // Without the check box the controls are no longer the same, so the stored choice of the third
    // radio button is dropped and the first is selected again.
    Open(false);
    EXPECT_TRUE(IsDlgButtonChecked(slot.hwnd, kFirstOfThree));
}

TEST_F(Engine, EnterFirstTakesTheNumberThenMovesToOkThenCloses) {
    Open();
    SetFocus(slot.Control(kInteger));
    SetDlgItemTextA(slot.hwnd, kInteger, "5");
    // IDOK is what the dialog receives for Enter. The first one only stores the 5 and keeps the
    // focus, the second moves the focus to OK and the third closes.
    SendMessageA(slot.hwnd, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(slot.values.ints[0], 5);
    EXPECT_EQ(GetFocus(), slot.Control(kInteger));
    SendMessageA(slot.hwnd, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(GetFocus(), slot.Control(IDOK));
    SendMessageA(slot.hwnd, WM_COMMAND, IDOK, 0);
    // Closing takes effect through the message loop, not within the call, so messages are handled
    // until the slot has no window.
    EXPECT_TRUE(Await([&] { return !slot.hwnd; }));
}

TEST_F(Engine, CombosCompleteRefuseOrKeepATypedText) {
    Open();
    EXPECT_EQ(WindowText(slot.Control(kStrictCombo)), "red");
    // "gr" is the start of "green" and is completed. "blue" starts no entry and is refused, and
    // the selection stays at index 1, still "green".
    EXPECT_EQ(LeaveCombo(kStrictCombo, "gr"), "green");
    EXPECT_EQ(LeaveCombo(kStrictCombo, "blue"), "Error");
    EXPECT_EQ(slot.values.combos[0].selected, 1);
    EXPECT_EQ(LeaveCombo(kFreeCombo, "two"), "two");
    Open();
    EXPECT_EQ(WindowText(slot.Control(kFreeCombo)), "two");
}

}  // namespace
