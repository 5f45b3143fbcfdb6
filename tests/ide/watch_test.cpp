// The watch window inside the IDE. tests/watch has its details.
#include "driver.h"

#include "dialogs/watch/watch_controls.h"

namespace {

TEST_F(Ide, TheWatchWindowShowsTheWordAtTheCaretAndFindsIt) {
    StartWith("total = 6 * 7\n");
    Press(VK_F5);
    // The macro's variables can be watched once it has stopped, so F9 has to wait for this title.
    ASSERT_SOON(Contains(Title(), "~Stop"), true);
    // Sets the caret inside "total" without selecting anything; the watch window takes the whole
    // word.
    Select(2, 2);
    Press(VK_F9);
    const HWND watch = Dialog("Watch Window");
    ASSERT_SOON(TextOf(GetDlgItem(watch, kWatchOutputBox)), "42");

    Click(watch, static_cast<int>(WatchButton::Find));
    constexpr int kFindWhatField = 1152;
    const HWND find = Dialog("Find");
    ASSERT_SOON(TextOf(GetDlgItem(find, kFindWhatField)), "total");
}

TEST_F(Ide, TheWatchWindowChangesAPausedMacroAndFollowsTheConsole) {
    StartWith("a = 1\nMsgBox \"a is \" + #a\n");
    Press(VK_F8);
    ASSERT_SOON(Title(), "a.mac   2-01~Step");
    GoToLine(1);
    Press(VK_F9);
    const HWND watch = Dialog("Watch Window");
    ASSERT_SOON(TextOf(GetDlgItem(watch, kWatchOutputBox)), "1");
    Fill(watch, kWatchInputBox, "a = 10");
    Click(watch, static_cast<int>(WatchButton::Execute));

    Choose(IDM_WINDOW_CONSOLE);
    ASSERT_SOON(Title(), "Console.txt *  2-01");
    Type("\\x\na\n");
    // The console and the watch window share the hexadecimal option, so \x typed in one ticks the
    // box in the other.
    EXPECT_EQ(SendDlgItemMessageA(watch, static_cast<int>(WatchOption::Hex), BM_GETCHECK, 0, 0),
              BST_CHECKED);
    EXPECT_TRUE(Text().ends_with("= 0x000A\r\n")) << Text();
    Press(VK_F5);
    // The resumed macro sees the value set in the watch window, and prints it in decimal despite
    // the option.
    ASSERT_BOX("a is 10", IDOK);
}

}  // namespace
