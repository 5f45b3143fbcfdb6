// What Quodra.ini and ExtMenu.ini do to the running program.
#include "driver.h"

#include <array>

namespace {

std::array<LONG, 4> PlaceOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // Turns the screen coordinates into those of the parent, in which child windows are placed and
    // saved. The count of 2 treats the rectangle as its two corner points.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

TEST_F(Ide, ReopensItsWindowsWithTheirNumbersPlacesAndOrder) {
    folder_.Write("b.mac", "");
    folder_.Write("c.mac", "");
    StartWith("");
    Open("b.mac");
    Open("c.mac");
    MoveWindow(Frame(), 30, 40, 300, 200, TRUE);
    // The place that is saved must be the one the window had before it was maximized.
    ShowWindow(Frame(), SW_MAXIMIZE);
    ShowWindow(Frame(), SW_RESTORE);
    Choose(IDM_FILE_NEW);
    Open("a.mac");
    Choose(IDM_FILE_CLOSE);
    Open("b.mac");
    Exit();
    EXPECT_EQ(Setting("Files", "Number"), "3");
    // The figure behind the bar is the window's number, while the number in the key is the place
    // in the list. b.mac was opened last and stands last, though it lives in window 2. Child3, in
    // contrast, goes by the window's number and belongs to c.mac.
    EXPECT_EQ(Setting("Files", "Pathname3"), folder_.Path("b.mac") + "|2");
    EXPECT_EQ(Setting("Windows", "Child3"), "30 40 300 200 17");

    Start();
    EXPECT_EQ(Documents(), (Texts{"b.mac", "c.mac"}));
    EXPECT_EQ(Title(), "b.mac   1-01");
    EXPECT_EQ(PlaceOf(FrameOf("c.mac")), (std::array<LONG, 4>{30, 40, 300, 200}));
    // Window 2 is active, 3 holds c.mac, and 1 stays empty because a.mac was closed. A number as
    // high as 201 gives an empty name too, so the parts add up to "2c.mac.".
    Execute("MsgBox \"\" + #!WndEdit + !EditName[3] + !EditName[1] + !EditName[201] + \".\"");
    ASSERT_BOX("2c.mac.", IDOK);
}

TEST_F(Ide, KeepsItsOptionsAndALongListOfFiles) {
    folder_.Write("Quodra.ini", "[State]\r\nBinSettings=0b11\r\n[Files]\r\nNumber=4\r\n");
    Start();
    Choose(IDM_VIEW_ON_DESKTOP);
    // The mark is 1 while the program runs and goes back to 0 when it is closed.
    ASSERT_SOON(Setting("State", "AppOpen"), "1");
    Exit();
    EXPECT_EQ(Setting("State", "AppOpen"), "0");
    EXPECT_EQ(Setting("State", "BinSettings"), "0x0001");
    EXPECT_EQ(Setting("Options", "OnDesktop"), "1");
    EXPECT_EQ(Setting("Files", "Number"), "4");
}

TEST_F(Ide, NamesDamagedSettingsAndStartsAllTheSame) {
    folder_.Write("Quodra.ini",
                  WithCrLf("[Windows]\nMain=1 2 nonsense\nChild1=-9000 -50 500 300 1\n"
                           "[Files]\nNumber=2\nPathname1=" +
                           folder_.Write("a.mac", "") +
                           "|70000\nPathname2=" + folder_.Write("b.mac", "") + "|200\n"));
    Start();
    ASSERT_BOX("[Windows] Main\n[Files] Pathname1", IDOK);
    // The size is kept and the window is moved back into reach: at -436 a width of 500 leaves 64
    // pixels in view.
    EXPECT_EQ(PlaceOf(FrameOf("a.mac")), (std::array<LONG, 4>{-436, -8, 500, 300}));
    Exit();
    // The window number 200 from the file is not kept; b.mac gets 2.
    EXPECT_EQ(Setting("Files", "Pathname2"), folder_.Path("b.mac") + "|2");
}

TEST_F(Ide, RunsTheCommandsOfAUserMenu) {
    folder_.Write("tool.mac",
                  WithCrLf("MsgBox \"top\", \"Apart\"\nEnd\nLabel later\nMsgBox \"later\"\nEnd"));
    folder_.Write("shared.mac", "a *= 2");
    folder_.Write("notes.txt", "");
    folder_.Write("ExtMenu.ini", WithCrLf("[Tools]\n"
                                          "Start = *F2, tool * later\n"
                                          "Double = /v, shared\n"
                                          "Show = /e, MsgBox \"a is \" + #(a*7)\n"
                                          "Notes = /w, notes.txt\n"
                                          "Call = /c, tool * later\n"
                                          "Apart = /s, tool\n"
                                          "Nothing = *F4\n"));
    Start(folder_.Write("a.mac", "a = 3"));
    // The last line names a key but neither a command nor an existing item, so it is reported at
    // the start.
    ASSERT_BOX("Nothing = *F4", IDOK);
    ASSERT_SOON(Title(), "a.mac   1-01~Stop");
    Press(VK_F2);
    ASSERT_BOX("later", IDOK);

    // Runs a.mac again so that a is 3 once more. The next two commands work on its variables:
    // Double makes it 6, and Show prints 6 * 7 = 42.
    Press(VK_F5);
    ASSERT_SOON(Title(), "a.mac   1-01~Stop");
    Choose(IDM_USER_FIRST + 1);
    // Double shows nothing that could be waited for.
    Settle();
    Choose(IDM_USER_FIRST + 2);
    ASSERT_BOX("a is 42", IDOK);
    Choose(IDM_USER_FIRST + 3);
    ASSERT_SOON(Title(), "notes.txt   1-01");

    Choose(IDM_USER_FIRST + 4);
    ASSERT_BOX("later", IDOK);
    Install("Quodrex64.exe");
    // Finds a top-level window of any process by its title, which tool.mac gives to its first box.
    const auto isApart = [] { return FindWindowA(nullptr, "Apart") != nullptr; };
    Choose(IDM_USER_FIRST + 5);
    ASSERT_SOON(isApart(), true);
    Choose(IDM_STOP_PROCESS);
    ASSERT_SOON(isApart(), false);
}

// Windows ends the program without closing it when the user logs off.
TEST_F(Ide, KeepsItsSettingsWhenTheUserLogsOff) {
    StartWith("a = 3");
    Type("b = 4\n");
    DWORD_PTR answer = 0;
    // The program answers only after its box is closed, so a plain SendMessage would block the
    // test. The timeout of 100 ms lets it go on and press the button.
    SendMessageTimeoutA(main_, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 100, &answer);
    ASSERT_BOX("Save changes to a.mac?", IDYES);
    ASSERT_SOON(folder_.Read("a.mac"), Text());
    // Sent rather than posted, so the settings can be read as soon as the call returns.
    SendMessageA(main_, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(Setting("Files", "Pathname1"), folder_.Path("a.mac") + "|1");
    EXPECT_EQ(Setting("State", "AppOpen"), "0");
    EXPECT_EQ(Setting("Windows", "Child1").empty(), false);
}

TEST_F(Ide, RefusesAMenuFileThatIsNoText) {
    // The length is given because the text contains zero bytes, at the first of which a plain
    // literal would end. The six bytes are "[T]" in UTF-16.
    folder_.Write("ExtMenu.ini", std::string("[\0T\0]\0", 6));
    Start();
    ASSERT_BOX("ExtMenu.ini", IDOK);
}

}  // namespace
