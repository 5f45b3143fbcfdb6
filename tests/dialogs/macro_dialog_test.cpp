// What a macro cannot try on its own dialogs: modal ones, colours, menus, the mouse, native calls.

#include "dialogs/macro/macro_dialog.h"

#include "dialog_user.h"
#include "dialogs/engine/relative_mouse.h"

namespace {

using MacroDialogs = DialogTest;

// EndDialog 5 has bits 0 and 2 set, so buttons 1 and 3 end the dialog and button 2 leaves it open.
// Ids count up from 7000 for value 1: pressing 7001 merely sets pressed to 2, while 7002 sets it
// to 3 and lets the macro go on.
TEST_F(MacroDialogs, AModalOneEndsWithAButtonOfItsMaskEvenAfterACallbackHasOpenedAnother) {
    InDialog([](HWND dialog) {
        Press(dialog, 7001);
        EXPECT_EQ(Number("pressed"), 2);
        // This is 0x8064, the message that the macro tied to OpenSecond. SendMessageA returns
        // after the callback has run, so second is already set on the next line.
        SendMessageA(dialog, WM_APP + 100, 0, 0);
        EXPECT_NE(Number("second"), 0);
        SetDlgItemTextA(dialog, 8200, "42");
        Press(dialog, 7002);
    });
    RunMacro(R"(second = 0
        SetCallback -1, 0x8064, 0, OpenSecond
        BeginDialog 10, 10, 150, 40, "Modal"
            EditNumber n, 5, 5, 40, 12
            PushButton pressed, 5, 20, 40, 14, "1"
            PushButton pressed, 50, 20, 40, 14, "2"
            PushButton pressed, 95, 20, 40, 14, "3"
        EndDialog 5
        Assert pressed = 3 AND n = 42 AND !DialogHandle = second
        GoTo done

        Function OpenSecond(window, message, wParam, lParam)
        BeginDialog 200, 10, 50, 40, "Second"
        EndDialog
        second = !DialogHandle
        Return 0
        Label done)");
    EXPECT_TRUE(reachedEnd);
}

// Value 100 lies beyond the bits of a 32-bit mask, yet the button ends the dialog. Its id is 7000
// + 100 - 1 = 7099.
TEST_F(MacroDialogs, AnyButtonEndsOneWithANegativeMask) {
    InDialog([](HWND dialog) { Press(dialog, 7099); });
    RunMacro(R"(BeginDialog 10, 10, 150, 40, "Any button"
            PushButton pressed, 5, 20, 40, 14, "Go", 100
        EndDialog -1
        Assert pressed = 100 AND !DialogHandle = 0)");
    EXPECT_TRUE(reachedEnd);
}

// Macro colours have red in the lowest byte, like a COLORREF: 0x0000FF is looked for as RGB(255,
// 0, 0) and 0x00FFFF as RGB(255, 255, 0).
TEST_F(MacroDialogs, ShowTheirColours) {
    RunMacro(R"(note = "MMMM"
        BeginDialog 10, 10, 100, 60, "Colours", 0, 0, 0x00FF00, "Arial", 20
            VarText note, 5, 5, 60, 12
            EditText name, 5, 20, 60, 12
        EndDialog
        SetControl "Color", 0x0000FF, note
        SetControl "BkColor", 0x00FFFF, name
        Visit())",
             [] {
                 EXPECT_TRUE(Await([] {
                     const Snapshot dialog(GetMacroDialogWindow());
                     return dialog.At(1, 1) == RGB(0, 255, 0) && dialog.Has(RGB(255, 0, 0)) &&
                            dialog.Has(RGB(255, 255, 0));
                 }));
             });
}

// "1e" is the start of a number such as 1e5 and not yet one itself. Without the focus, SetDialog
// would replace it with the 5 now in n. The count at the end proves that the second visit, which
// checks this, took place.
TEST_F(MacroDialogs, SetDialogSparesTheFieldThatIsBeingTypedIn) {
    int visits = 0;
    RunMacro(R"(BeginDialog 10, 10, 100, 40, "Typing"
            EditNumber n, 5, 5, 40, 12
        EndDialog
        DisableMsg 1
        Visit()
        n = 5
        SetDialog
        Visit())",
             [&] {
                 const HWND edit = GetDlgItem(GetMacroDialogWindow(), 8200);
                 if (visits++ == 0) {
                     SetFocus(edit);
                     SetWindowTextA(edit, "1e");
                 }
                 EXPECT_EQ(WindowText(edit), "1e");
             });
    EXPECT_EQ(visits, 2);
}

TEST_F(MacroDialogs, StretchOverTheDesktopAndBack) {
    std::vector<int> widths;
    RunMacro(R"(BeginDialog 10, 10, 100, 40, "Stretch"
        EndDialog
        DisableMsg 1
        Visit()
        SetDialog 0, 257
        Visit()
        SetDialog 0, 256
        Visit())",
             [&] { widths.push_back(Width(ClientRect(GetMacroDialogWindow()))); });
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_EQ(widths, (std::vector{widths[0], GetSystemMetrics(SM_CXSCREEN), widths[0]}));
}

TEST_F(MacroDialogs, MenueReadsAndTicksTheChosenItem) {
    // The second Assert depends on its order from left to right: !Menue[4] reads the tick as 0,
    // !Menue[5] flips it and gives the new state 1, !Menue[4] confirms that, and the last
    // !Menue[5] flips it back to 0.
    RunMacro(R"(BeginDialog 10, 10, 100, 40, "Menu"
        EndDialog
        Visit()
        Assert !Menue = 300 AND !Menue[3] <> 0 AND $!Menue[6] = "Item"
        Assert !Menue[4] = 0 AND !Menue[5] = 1 AND !Menue[4] = 1 AND !Menue[5] = 0)",
             [] {
                 const HMENU menu = CreateMenu();
                 AppendMenuA(menu, MF_STRING, 300, "Item");
                 SetMenu(GetMacroDialogWindow(), menu);
                 SendMessageA(GetMacroDialogWindow(), WM_COMMAND, 300, 0);
             });
    EXPECT_TRUE(reachedEnd);
}

// As when another program's window comes up. Tests run beside others.
void LoseFocus() {
    SendMessageA(GetMacroDialogWindow(), WM_CANCELMODE, 0, 0);
    SetFocus(nullptr);
}

// As the system would deliver it to the window that follows the mouse.
void MoveMouseBy(HWND window, int dx, int dy) {
    // The message carries the position 0, 0, so the receiver has to take the movement from the
    // distance between the real cursor and the centre. The cursor must therefore be placed before
    // the message is sent.
    SetCursorPos(g_RelativeMouse.centre.x + dx, g_RelativeMouse.centre.y + dy);
    SendMessageA(window, WM_MOUSEMOVE, 0, 0);
}

TEST_F(MacroDialogs, GrabCursorSumsUpMovesAndPutsThePointerBack) {
    // During the grab PositCursor sets the sum, not the pointer: 1000, 0 plus twice 7, -3 gives
    // 1014, -6, which is not clipped to the dialog. Losing the focus between the moves must not
    // end the grab. GrabCursor 0 brings back 50, 60.
    RunMacro(R"(BeginDialog 10, 10, 200, 150, "Grab"
        EndDialog
        DisableMsg 1
        PositCursor 50, 60
        GrabCursor 8
        PositCursor 1000, 0
        Visit()
        Assert !CursorX = 1014 AND !CursorY = -6 AND (!DlgEvent AND 0x4000) <> 0
        GrabCursor 0
        Assert !CursorX = 50 AND !CursorY = 60)",
             [] {
                 MoveMouseBy(GetMacroDialogWindow(), 7, -3);
                 LoseFocus();
                 MoveMouseBy(GetMacroDialogWindow(), 7, -3);
             });
    EXPECT_TRUE(reachedEnd);
}

TEST_F(MacroDialogs, TheRightButtonDragsBarsAndCrossesByMovement) {
    // The same movement of 24, -8 goes to both controls. It raises n by 3, takes x to 3, the upper
    // end of its range, and lowers y by 2.
    RunMacro(R"(n = 10 : x = 1 : y = 1
        BeginDialog 10, 10, 200, 80, "Drag"
            EditNumber n, 5, 5, 40, 12
            ScrollBar 50, 5, 100, 10, 0, 100, 1
            ScrollCross x, y, 50, 30, -3, 3, 4
        EndDialog
        Visit()
        Assert n = 13 AND x = 3 AND y = -1)",
             [] {
                 for (const int id : {8400, 9681}) {
                     const HWND bar = GetDlgItem(GetMacroDialogWindow(), id);
                     const auto takeCommands = [] {
                         // Posted commands must be dispatched here to take effect before the next
                         // step. The filter leaves mouse input in the queue, including a
                         // WM_MOUSEMOVE that SetCursorPos may cause, so this loop adds no moves of
                         // its own.
                         for (MSG m;
                              PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE);)
                             DispatchMessageA(&m);
                     };
                     SendMessageA(bar, WM_RBUTTONDOWN, MK_RBUTTON, 0);
                     takeCommands();
                     LoseFocus();  // The button is still held.
                     EXPECT_EQ(GetCapture(), bar);
                     MoveMouseBy(bar, 24, -8);
                     takeCommands();
                     SendMessageA(bar, WM_RBUTTONUP, 0, 0);
                     EXPECT_EQ(GetCapture(), nullptr);
                 }
             });
    EXPECT_TRUE(reachedEnd);
}

TEST_F(MacroDialogs, ADragEndsWhenAnotherWindowTakesTheMouse) {
    RunMacro(R"(n = 10
        BeginDialog 10, 10, 200, 40, "Taken"
            EditNumber n, 5, 5, 40, 12
            ScrollBar 50, 5, 100, 10, 0, 100, 1
        EndDialog
        Visit())",
             [] {
                 const HWND dialog = GetMacroDialogWindow();
                 const HWND bar = GetDlgItem(dialog, 8400);
                 for (const UINT button : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
                     SendMessageA(bar, button, 0, MAKELPARAM(60, 5));
                     ASSERT_EQ(GetCapture(), bar);
                     SetCapture(dialog);
                     EXPECT_FALSE(g_RelativeMouse.active);
                     // The bar must not answer the loss of the mouse with ReleaseCapture, or it
                     // would take the mouse away from its new owner.
                     EXPECT_EQ(GetCapture(), dialog);
                     ReleaseCapture();
                     const int position = GetScrollPos(bar, SB_CTL);
                     SendMessageA(bar, WM_MOUSEMOVE, 0, MAKELPARAM(120, 5));
                     EXPECT_EQ(GetScrollPos(bar, SB_CTL), position);
                 }
             });
    EXPECT_TRUE(reachedEnd);
}

// Results arrive as int: Twice(-7) is -14.007 and becomes -14. sumEntry passes on an expression
// instead of the plain argument, so 1 turns into 101, and 2.001 * 101 = 202.101 becomes 202.
TEST_F(MacroDialogs, NativeEntriesRunTheirFunctionsUntilTheRunEnds) {
    using Entry = int(WINAPI*)(int);
    const auto entryIn = [](const char* name) {
        return reinterpret_cast<Entry>(static_cast<uintptr_t>(Number(name)));
    };
    Entry twice = nullptr;
    RunMacro(R"(SetCallback 2, twiceEntry, 0, Twice
        SetCallback 4, sumEntry, 0, Twice(!par[1] + 100)
        fixedEntry = !CallbackFunction
        Visit()
        GoTo done
        Function Twice(n)
        Return 2.001 * n
        Function CallbackFunction(n)
        Return n + 1
        Label done)",
             [&] {
                 twice = entryIn("twiceEntry");
                 EXPECT_EQ(twice(-7), -14);
                 EXPECT_EQ(entryIn("sumEntry")(1), 202);
                 EXPECT_EQ(entryIn("fixedEntry")(5), 6);
             });
    ASSERT_TRUE(reachedEnd);
    // The address can still be called after the run but no longer reaches the macro, as 7 would
    // have given 14 before. The ASSERT above keeps a null pointer from being called if the visit
    // did not happen.
    EXPECT_EQ(twice(7), 0);
}

TEST_F(MacroDialogs, ACallbackCanEndTheRunButNotKeepItsDialogAlive) {
    HWND dialog = nullptr;
    RunMacro(R"(BeginDialog 10, 10, 100, 40, "Stubborn"
        EndDialog
        Visit()
        SetCallback -1, 0x111, 0, Refuse
        GoTo done
        Function Refuse(window, message, wParam, lParam)
        Return 1
        Label done)",
             [&] { dialog = GetMacroDialogWindow(); });
    EXPECT_FALSE(IsWindow(dialog));

    // The macro sends the message to its own dialog, so Break runs inside SendDlgMsg. It ends the
    // whole run and not just the callback, so the label done is not reached.
    RunMacro(R"(BeginDialog 10, 10, 100, 40, "Ending"
        EndDialog
        SetCallback -1, 0x8064, 0, Quit
        SendDlgMsg(!DialogHandle, 0x8064)
        GoTo done
        Function Quit(window, message, wParam, lParam)
        Break
        Return 0
        Label done)");
    EXPECT_FALSE(reachedEnd);
}

}  // namespace
