// Opening, typing, saving and searching.
#include "driver.h"

#include <dlgs.h>

#include "algorithms/crypto/protected_source.h"
#include "dialogs/watch/watch_controls.h"

namespace {

using namespace std::string_literals;

// The standard find and replace dialogs use these numbers from dlgs.h for their fields and
// buttons.
constexpr int kFindText = edt1, kReplacement = edt2, kMatchCase = chx2;
constexpr int kFindNext = IDOK, kReplace = psh1, kReplaceAll = psh2;

TEST_P(IdeOnBothControls, OpensTypesAndSaves) {
    folder_.Write("b.mac", "first\r\n");
    Start();
    Open("b.mac");
    ASSERT_SOON(Title(), "b.mac   1-01");
    EXPECT_EQ(TextOf(main_), "Quodra64 - b.mac");
    EXPECT_EQ(FindWindowExA(Frame(), nullptr, GetParam(), nullptr), Editor());

    GoToLine(2);
    // The two bytes above 127 must pass through typing and saving unchanged. The six letters of
    // the last line leave the caret in column 7.
    Type("gr\xFC\xDF\nsecond");
    ASSERT_SOON(Title(), "b.mac *  3-07");
    Choose(IDM_FILE_SAVE);
    ASSERT_SOON(Title(), "b.mac   3-07");
    EXPECT_EQ(folder_.Read("b.mac"), "first\r\ngr\xFC\xDF\r\nsecond");
    Exit();
}

TEST_P(IdeOnBothControls, WindowsOfOneDocumentShareItsText) {
    StartWith("one");
    const HWND first = Frame();
    Choose(IDM_WINDOW_NEW);
    ASSERT_SOON(Title(), "a.mac:2   1-01");
    Type("+");
    EXPECT_EQ(TextOf(GetWindow(first, GW_CHILD)), "+one");
    EXPECT_TRUE(TitleOf(first).starts_with("a.mac:1 *"));

    // The other window still holds the changed text, so closing this one asks nothing, and the
    // number disappears from the title that is left.
    PostMessageA(first, WM_CLOSE, 0, 0);
    ASSERT_SOON(Title(), "a.mac *  1-02");
    Choose(IDM_FILE_SAVE);
    ASSERT_SOON(folder_.Read("a.mac"), "+one");
}

TEST_P(IdeOnBothControls, FindsTheSelectionAgainInBothDirections) {
    StartWith("ab x\nAB y\nab");
    Select(0, 2);
    Press(VK_F3);
    // With CR LF the three finds lie at 0, 6 and 12; AB is found too, so case is ignored.
    ASSERT_SOON(Selection(), std::pair(6, 8));
    Press(VK_F3);
    ASSERT_SOON(Title(), "a.mac   3-01");
    Choose(IDM_EDIT_FIND_PREVIOUS);
    ASSERT_SOON(Selection(), std::pair(6, 8));

    Select(12, 14);
    Press(VK_F3);
    // On EDIT the selection is expected to stay, which leaves no change to wait for. Our control
    // starts again from the top.
    Settle();
    EXPECT_EQ(Selection(), OnOurControl() ? std::pair(0, 2) : std::pair(12, 14));
}

TEST_P(IdeOnBothControls, ReplacesOneOrAll) {
    StartWith("a-b\nc-d-e\n");
    Choose(IDM_EDIT_REPLACE);
    const HWND dialog = Dialog("Replace");
    Fill(dialog, kFindText, "-");
    Fill(dialog, kReplacement, "--");
    Click(dialog, kReplaceAll);
    // With nothing found yet, the first click on either button only selects the first match and
    // leaves the text alone.
    ASSERT_SOON(Selection(), std::pair(1, 2));
    EXPECT_EQ(Text(), "a-b\r\nc-d-e\r\n");

    Click(dialog, kReplace);
    // The first line has grown by one character, so the next match moves from 6 to 7.
    ASSERT_SOON(Selection(), std::pair(7, 8));
    Click(dialog, kReplaceAll);
    // Replacing all begins at the top again and doubles both dashes put in before, but does not
    // search its own insertions. One undo takes the whole step back.
    ASSERT_SOON(Text(), "a----b\r\nc--d--e\r\n");
    Choose(IDM_EDIT_UNDO);
    ASSERT_SOON(Text(), "a--b\r\nc-d-e\r\n");
}

TEST_P(IdeOnBothControls, FindDialogOffersTheSelectionAndMindsCase) {
    StartWith("Abc abc Abc");
    Choose(IDM_EDIT_REPLACE);
    const HWND replace = Dialog("Replace");
    Select(0, 3);
    Choose(IDM_EDIT_FIND);
    const HWND find = Dialog("Find");
    EXPECT_FALSE(IsWindow(replace));
    EXPECT_EQ(TextOf(GetDlgItem(find, kFindText)), "Abc");
    SendDlgItemMessageA(find, kMatchCase, BM_SETCHECK, BST_CHECKED, 0);
    Click(find, kFindNext);
    // The lower-case match at 4 is passed over.
    ASSERT_SOON(Selection(), std::pair(8, 11));

    Choose(IDM_FILE_CLOSE);
    ASSERT_SOON(IsWindow(find), FALSE);
}

TEST_P(IdeOnBothControls, DoubleClickSelectsAWholeNameOnALongLine) {
    StartWith(std::string(300, ' ') + "!LineNumber+1");
    // The caret stands inside the name, which runs from 300 to 311 with its exclamation mark and
    // ends before the plus sign.
    Select(305, 305);
    PostMessageA(Editor(), WM_LBUTTONDBLCLK, 0, 0);
    ASSERT_SOON(Selection(), std::pair(300, 311));
}

TEST_F(Ide, ContextMenuRedoesAfterEverythingWasUndone) {
    StartWith("");
    Type("x");
    Choose(IDM_EDIT_UNDO);
    // The lost star shows that the text counts as unchanged again; redo must be offered all the
    // same.
    ASSERT_SOON(Title(), "a.mac   1-01");
    ChooseFromContextMenu("r");
    ASSERT_SOON(Text(), "x");
}

// The last three numbers are kept for the Console, Console.txt and the Data window.
TEST_F(Ide, RefusesTheWindowAfterTheLastNumber) {
    Start();
    // 197 windows and the three numbers kept back make 200. The commands are only posted, so
    // Settle waits until the last of them has been carried out.
    for (int window = 0; window < 197; ++window) Choose(IDM_FILE_NEW);
    Settle();
    ASSERT_EQ(Documents().size(), 197u);
    Choose(IDM_FILE_NEW);
    ASSERT_BOX("No further window can be opened.", IDOK);
    Choose(IDM_WINDOW_CONSOLE);
    ASSERT_SOON(Title(), "Console.txt *  2-01");
    EXPECT_EQ(Documents().size(), 198u);
}

TEST_F(Ide, AsksBeforeChangesAreLost) {
    Start();
    Choose(IDM_FILE_NEW);
    ASSERT_SOON(Title(), "Untitled1   1-01");
    Type("kept");
    Choose(IDM_EXIT);
    ASSERT_BOX("Save changes to Untitled1?", IDCANCEL);
    Choose(IDM_EXIT);
    ASSERT_BOX("Save changes to Untitled1?", IDYES);
    // The name has neither folder nor extension: the file appears in the program's folder as
    // new.mac.
    AnswerFileDialog("new");
    WaitForExit();
    EXPECT_EQ(folder_.Read("new.mac"), "kept");
    EXPECT_EQ(Setting("Files", "Pathname1"), folder_.Path("new.mac") + "|1");
}

// Runs, pauses, the watch window (open to the end), an error, the Data window and the wizard all
// leave their marks on the windows, and none of them may make a change look saved: not even one
// that has just been copied to its .tmp file.
TEST_F(Ide, AsksAboutChangesAfterALongStretchOfWork) {
    Install("AppWizard.mac");
    StartWith("a = 1\n? a\nMsgBox \"a is \" + #a\n");
    Press(VK_F8);
    ASSERT_SOON(Title(), "a.mac   2-01~Step");
    GoToLine(1);
    Press(VK_F9);
    const HWND watch = Dialog("Watch Window");
    ASSERT_SOON(TextOf(GetDlgItem(watch, kWatchOutputBox)), "1");
    Fill(watch, kWatchInputBox, "b = 2");
    Click(watch, static_cast<int>(WatchButton::Execute));
    Settle();
    Press(VK_F8);
    Press(VK_F5);
    ASSERT_BOX("a is 1", IDOK);

    Choose(IDM_FILE_NEW);
    ASSERT_SOON(Title(), "Untitled1   1-01");
    Type("x = (1");
    Press(VK_F5);
    ASSERT_BOX("x = (1", IDOK);

    Choose(IDM_FILE_NEW_WIZARD);
    FillAndConfirm(Dialog("Name of the new macro"), folder_.Path("fresh"));
    ASSERT_SOON(Title(), "fresh.mac   1-01");

    Choose(IDM_FILE_NEW);
    ASSERT_SOON(Title(), "Untitled2   1-01");
    Type("MsgBox \"kept\"");
    Press(VK_F5);
    ASSERT_BOX("kept", IDOK);
    EXPECT_EQ(folder_.Read("Untitled2.mac.tmp"), "MsgBox \"kept\"");
    // This comes after the run has made its copy, so the text now differs from both the copy and
    // any saved state.
    Type("\nEnd");

    Choose(IDM_EXIT);
    // Only these two windows were typed into. A question about a.mac or fresh.mac would stay open
    // and keep the program from ending.
    ASSERT_BOX("Save changes to Untitled1?", IDNO);
    ASSERT_BOX("Save changes to Untitled2?", IDNO);
    WaitForExit();
}

TEST_F(Ide, FailedSaveKeepsTheWindowAndTheOldFile) {
    Start();
    for (const std::string name : {"plain.mac", "protected.ipc"}) {
        const std::string path = folder_.Write(name, "old");
        Open(name);
        Type("new ");
        // Sharing for reading alone shuts out writers while the handle is open, so the save fails
        // although the file can still be read. The handle is closed at the end of each pass.
        const FileHandle lock(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
        Choose(IDM_FILE_CLOSE);
        ASSERT_BOX("Save changes to " + name, IDYES);
        ASSERT_BOX("Failed to save document.", IDOK);
        Settle();
        EXPECT_EQ(Title(), name + " *  1-05");
        EXPECT_EQ(folder_.Read(name), "old");
    }
}

// The byte-order mark of UTF-8 is hidden while the text is edited, and kept when it is saved.
TEST_P(IdeOnBothControls, KeepsAByteOrderMarkOutOfSight) {
    // The literal is split because f is a hexadecimal digit and would be read as part of the
    // escape before it.
    folder_.Write("marked.mac",
                  "\xEF\xBB\xBF"
                  "first\r\nsecond\r\n");
    Start();
    Open("marked.mac");
    ASSERT_SOON(Title(), "marked.mac   1-01");
    EXPECT_EQ(Text(), "first\r\nsecond\r\n");
    Type("new ");
    Choose(IDM_FILE_SAVE);
    ASSERT_SOON(Title(), "marked.mac   1-05");
    EXPECT_EQ(folder_.Read("marked.mac"),
              "\xEF\xBB\xBF"
              "new first\r\nsecond\r\n");
}

TEST_F(Ide, RefusesAFileThatWouldBeCutAtANul) {
    // The s suffix keeps the NUL and what follows it in the string. A NUL inside the text is
    // refused; one at the very end is dropped.
    folder_.Write("binary.mac", "a\0b"s);
    folder_.Write("ended.mac", "ab\0"s);
    Start();
    Open("binary.mac");
    ASSERT_BOX("Failed to open document.", IDOK);
    Open("ended.mac");
    ASSERT_SOON(Documents(), Texts{"ended.mac"});
    EXPECT_EQ(Text(), "ab");
}

TEST_F(Ide, SavesAProtectedCopyThatRuns) {
    StartWith("MsgBox \"secret\"");
    Type(" ");
    // The extension, in capitals too, selects the protected form. This writes a copy and does not
    // rename the document: the window stays a.mac and keeps its star.
    SaveAs("copy.IPC");
    const std::string file = folder_.Read("copy.IPC");
    EXPECT_EQ(file.size(), Text().size() + 17);
    EXPECT_EQ(OpenProtectedSource(WithoutProtectedFileEnd(file)), Text());
    EXPECT_EQ(Title(), "a.mac *  1-02");
    Execute("StartMacro \"copy.IPC\"");
    ASSERT_BOX("secret", IDOK);
}

TEST_F(Ide, LoadMacroAsksBeforeItReplacesChanges) {
    StartWith("old");
    Type("my ");
    // Changes the file behind the program's back, so that the text shows which version the window
    // holds.
    folder_.Write("a.mac", "new");
    Execute("LoadMacro \"a\"");
    ASSERT_BOX("bereits manuell", IDNO);
    // After No the text must stay as it was, so there is no change to wait for.
    Settle();
    EXPECT_EQ(Text(), "my old");
    Execute("LoadMacro \"a\"");
    ASSERT_BOX("bereits manuell", IDYES);
    ASSERT_SOON(Title(), "a.mac   1-01");
    EXPECT_EQ(Text(), "new");
}

}  // namespace
