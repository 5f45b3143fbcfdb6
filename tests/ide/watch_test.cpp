// The watch window inside the IDE. tests/watch has its details.
#include "driver.h"

#include "dialogs/watch/watch_controls.h"

namespace {

TEST_F(Ide, TheWatchWindowShowsTheWordAtTheCaretAndFindsIt) {
    StartWith("total = 6 * 7\n");
    Press(VK_F5);
    ASSERT_SOON(Contains(Title(), "~Stop"), true);
    Select(2, 2);
    Press(VK_F9);
    const HWND watch = Dialog("Watch Window");
    ASSERT_SOON(TextOf(GetDlgItem(watch, kWatchOutputBox)), "42");

    Click(watch, static_cast<int>(WatchButton::Find));
    constexpr int kFindWhatField = 1152;
    const HWND find = Dialog("Find");
    ASSERT_SOON(TextOf(GetDlgItem(find, kFindWhatField)), "total");
}

}  // namespace
