// The Console and the Data window.
#include "driver.h"

namespace {

TEST_P(IdeOnBothControls, ConsoleExecutesStatementsAndKeepsTheirVariables) {
    Start();
    Choose(IDM_WINDOW_CONSOLE);
    ASSERT_SOON(Title(), "Console.txt *  2-01");
    Type("x = 6\n= no statement\n>x *= 7\n");
    EXPECT_EQ(Text(), WithCrLf("ClearVar\nx = 6\n= no statement\n>x *= 7\n"));
    Execute("MsgBox \"x is \" + #x");
    ASSERT_BOX("x is 42", IDOK);

    // Further up, Enter leaves text and caret as they are.
    GoToLine(2);
    Type("\n");
    EXPECT_EQ(Title(), "Console.txt *  2-01");
    Execute("MsgBox \"x is \" + #x");
    ASSERT_BOX("x is 6", IDOK);

    GoToLine(5);
    Type(">1 + 1\n");
    ASSERT_BOX("Unknown command", IDOK);
    Choose(IDM_FILE_CLOSE);
    ASSERT_BOX("Save changes to Console.txt?", IDNO);
}

// A box that a line raises comes to the front and takes the keys: those typed next answer it, and
// none reaches the console.
TEST_P(IdeOnBothControls, BoxesOfConsoleLinesComeToTheFront) {
    StartWith("a = 1\nStop\nb = 2\n");
    for (const bool paused : {false, true}) {
        if (paused) {
            Open("a.mac");
            Press(VK_F5);
            ASSERT_SOON(Title(), "a.mac   3-01~Step");
        }
        Choose(IDM_WINDOW_CONSOLE);
        ASSERT_SOON(Title().starts_with("Console.txt *"), true);
        for (const char* line : {". \"abc\"", ">1 + 1", "x = (1", "MsgBox \"hi\"", "1 + \"a\""}) {
            Type(std::string(line) + "\n");
            const HWND box = Box("");
            ASSERT_TRUE(box) << line << paused << Describe();
            EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == box; }))
                << line << paused << " " << TextOf(GetForegroundWindow());
            Close(box, IDOK);
        }
    }
}

TEST_P(IdeOnBothControls, ConsoleWritesValuesBelowTheirLines) {
    Start();
    Choose(IDM_WINDOW_CONSOLE);
    ASSERT_SOON(Title(), "Console.txt *  2-01");
    Type("x = 16\n1 + 2 ; sum\nsqrt(x)\n?\"a\" + \"b\"\n\\x x;\nx\n\\x\nx\n");
    EXPECT_EQ(
        Text(),
        WithCrLf("ClearVar\nx = 16\n1 + 2 ; sum\n= 3\nsqrt(x)\n= 4\n?\"a\" + \"b\"\n= \"ab\"\n"
                 "\\x x;\n= 0x0010\nx\n= 16\n\\x\nx\n= 0x0010\n"));
    EXPECT_TRUE(Contains(TextOf(GetWindow(FrameOf("Data"), GW_CHILD)), "sqrt(x) = 4"));
}

TEST_F(Ide, PrintedValuesReachTheDataWindowAndTheConsole) {
    StartWith("? 6 * 7\nStop\n? 7 * 8\n");
    Choose(IDM_WINDOW_CONSOLE);
    Open("a.mac");
    Press(VK_F5);
    ASSERT_SOON(Title(), "a.mac   3-01~Step");
    Press(VK_F5);
    ASSERT_SOON(Title(), "a.mac   3-01~Stop");
    EXPECT_EQ(TextOf(GetWindow(FrameOf("Console.txt"), GW_CHILD)),
              WithCrLf("ClearVar\n6 * 7 = 42\n7 * 8 = 56\n"));
    EXPECT_TRUE(Contains(TextOf(GetWindow(FrameOf("Data"), GW_CHILD)), "7 * 8 = 56"));
}

TEST_F(Ide, ConsoleSwitchLines) {
    Start();
    Choose(IDM_WINDOW_CONSOLE);
    ASSERT_SOON(Title(), "Console.txt *  2-01");
    Type("\\?\n\\0x40\n");
    Select(0, -1);
    EXPECT_EQ(Text(), WithCrLf("ClearVar\n\\?\n= 0x88070\n\\0x40"));
    Type("\\?\n\\0\n");
    EXPECT_EQ(Text(), WithCrLf("\\?\n= 0x40\n\\0"));
    Select(0, -1);
    Type("\\?\n.+\n");
    EXPECT_EQ(Text(), WithCrLf("\\?\n= 0x88070\n.+\n. "));
}

TEST_F(Ide, ConsoleIsNotRunAsAMacro) {
    folder_.Write("Console.txt", "MsgBox \"ran\"");
    Start();
    Choose(IDM_WINDOW_CONSOLE);
    ASSERT_SOON(Title(), "Console.txt   1-13");
    Press(VK_F5);
    Settle();
    EXPECT_EQ(Title(), "Console.txt   1-13");
}

TEST_F(Ide, DataWindowHandsRunCommandsBackAndClosesUnasked) {
    StartWith("MsgBox \"from a\"\nEnd");
    Choose(IDM_WINDOW_DATA);
    ASSERT_SOON(Title(), "Data   1-01");
    Type("MsgBox \"from Data\"");
    Press(VK_F5);
    ASSERT_BOX("from a", IDOK);

    Choose(IDM_FILE_CLOSE);
    ASSERT_SOON(Documents(), Texts{"Data"});
    Press(VK_F5);
    Choose(IDM_FILE_CLOSE);
    ASSERT_SOON(Documents(), Texts{});
}

TEST_F(Ide, NewDocumentsCountFromOneAfterTheDataWindow) {
    Start();
    Choose(IDM_WINDOW_DATA);
    ASSERT_SOON(Title(), "Data   1-01");
    Choose(IDM_FILE_NEW);
    ASSERT_SOON(Title(), "Untitled1   1-01");
}

TEST_F(Ide, SavedDataWindowBecomesAnOrdinaryFile) {
    Start();
    Choose(IDM_WINDOW_DATA);
    ASSERT_SOON(Title(), "Data   1-01");
    SaveAs("report.txt");
    Type("changed");
    Choose(IDM_WINDOW_DATA);
    ASSERT_SOON(Documents(), (Texts{"Data", "report.txt"}));
    Choose(IDM_EXIT);
    ASSERT_BOX("Save changes to report.txt?", IDNO);
    WaitForExit();
    EXPECT_EQ(Setting("Files", "Pathname1"), folder_.Path("report.txt") + "|1");
    EXPECT_EQ(Setting("Files", "Pathname2"), "Data|200");
}

}  // namespace
