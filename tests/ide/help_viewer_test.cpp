// F1, and finding one's way in the help viewer.
#include "driver.h"

namespace {

// Holds the handle of the open viewer for the methods that read and press it. viewer_ must be set
// before they are used, by OpenViewer or, where F1 opens the window, by the test itself.
class Help : public Ide {
protected:
    void InstallHelp() {
        Install("QuodraH.key");
        Install("QuodraH.rtf");
    }

    // The text of "Home" begins with a link, in letters large enough to hit.
    void WriteSmallHelp() const {
        // Makes the Fruit topic long enough to be scrolled, which the test of the Back button
        // needs.
        std::string filler;
        for (int line = 0; line < 200; ++line) filler += "\\par filler";
        // Apple, Plum and Lost lie under Fruit, and Pear shares the topic of Apple. Lost is given
        // no text below, for the test of a keyword without one.
        folder_.Write("QuodraH.key", "Home\r\nFruit\r\n%%uFruit\r\nApple,Pear\r\nPlum\r\nLost\r\n");
        folder_.Write("QuodraH.rtf",
                      R"({\rtf1\ansi{\colortbl;\red0\green0\blue128;}\fs20 Home)"
                      R"(\par%%2{\fs300 Pear}%%1\par Fruit is sweet.)" +
                          filler + R"(\par Apple is sweet\par or SWEAT.\par Plum is blue.%%p;})");
    }

    void OpenViewer(UINT command) {
        Choose(command);
        viewer_ = Dialog("Quodra Help");
        ASSERT_TRUE(viewer_) << Describe();
    }

    HWND Pane() const { return GetDlgItem(viewer_, IDC_HELP_TEXT); }
    int FirstLine() const { return SendMessageA(Pane(), EM_GETFIRSTVISIBLELINE, 0, 0); }

    // The first line of the pane tells which topic is shown. If there is no line break, find gives
    // npos and the whole text is returned.
    std::string Heading() const {
        const std::string text = TextOf(Pane());
        return text.substr(0, text.find('\r'));
    }

    std::string Highlighted() const {
        // The control returns the start of the selection in the low word and its end in the high
        // word. Without a selection both are equal and the result is empty.
        const LRESULT range = SendMessageA(Pane(), EM_GETSEL, 0, 0);
        return TextOf(Pane()).substr(LOWORD(range), HIWORD(range) - LOWORD(range));
    }

    // Returns when the viewer has done what the button asks for.
    std::string Push(int button) const {
        SendMessageA(viewer_, WM_COMMAND, button, 0);
        return Heading();
    }

    void ClickPane(int x, int y) const {
        // Posting returns at once, so Settle has to come between the click and whatever the caller
        // checks next.
        PostMessageA(Pane(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessageA(Pane(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        Settle();
    }

    HWND viewer_ = nullptr;
};

TEST_F(Help, F1ExplainsTheWordAtTheCaret) {
    InstallHelp();
    StartWith("endloop\n!LineNumber\nhexadecimal");
    Press(VK_F1);
    viewer_ = Dialog("Quodra Help");
    ASSERT_SOON(Heading(), "Loop, EndLoop");
    EXPECT_EQ(Push(IDC_HELP_UP), "Control flow");

    GoToLine(2);
    Press(VK_F1);
    ASSERT_SOON(Heading(), "!LineNumber");
    GoToLine(3);
    Press(VK_F1);
    // This word has no entry, so the viewer searches the texts and highlights what it finds.
    ASSERT_SOON(Highlighted(), "hexadecimal");

    Close(viewer_, IDCANCEL);
    OpenViewer(IDM_HELP_SYNTAX);
    ASSERT_SOON(Heading(), "Quodra Help");
    Exit();
    // Read after Exit, when the program has written its settings.
    EXPECT_NE(Setting("Windows", "Help"), "");
}

TEST_F(Help, FollowsLinksAndButtons) {
    WriteSmallHelp();
    Start();
    OpenViewer(IDM_HELP_DIALOG);
    // This point lies beside the big word, so nothing is followed. The next click is on Pear and
    // opens the topic it shares with Apple.
    ClickPane(600, 120);
    EXPECT_EQ(Heading(), "Home");
    ClickPane(20, 120);
    EXPECT_EQ(Heading(), "Apple is sweet");

    EXPECT_EQ(Push(IDC_HELP_UP), "Fruit is sweet.");
    SendMessageA(Pane(), EM_LINESCROLL, 0, 50);
    // Kept to check that Back restores the scroll position as well as the topic.
    const int line = FirstLine();
    EXPECT_GT(line, 0);
    EXPECT_EQ(Push(IDC_HELP_NEXT), "Apple is sweet");
    EXPECT_EQ(Push(IDC_HELP_NEXT), "Plum is blue.");
    EXPECT_EQ(Push(IDC_HELP_PREVIOUS), "Apple is sweet");
    // Next and Previous go by the order of topics, Back by the order of visits. The visits were
    // Fruit, Apple, Plum, Apple, so three steps back show Plum, Apple and Fruit.
    EXPECT_EQ(Push(IDC_HELP_BACK), "Plum is blue.");
    Push(IDC_HELP_BACK);
    EXPECT_EQ(Push(IDC_HELP_BACK), "Fruit is sweet.");
    EXPECT_EQ(FirstLine(), line);
    EXPECT_EQ(Push(IDC_HELP_START), "Home");
    EXPECT_EQ(Push(IDC_HELP_PREVIOUS), "Home");

    // The keywords are sorted, and this is the first.
    PostMessageA(GetDlgItem(viewer_, IDC_HELP_KEYWORD), WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_SOON(Heading(), "Apple is sweet");
}

TEST_F(Help, FindsTextsRoundAllTopics) {
    WriteSmallHelp();
    Start();
    OpenViewer(IDM_HELP_DIALOG);
    Fill(viewer_, IDC_HELP_KEYWORD, "swe?t");
    // The question mark stands for one character and case is ignored. The search gives both hits
    // in Apple before it moves on, passes Plum and Home, and comes round to Fruit.
    for (const auto& [heading, hit] : {std::pair{"Fruit is sweet.", "sweet"},
                                       {"Apple is sweet", "sweet"},
                                       {"Apple is sweet", "SWEAT"},
                                       {"Fruit is sweet.", "sweet"}}) {
        EXPECT_EQ(Push(IDC_HELP_FIND), heading);
        EXPECT_EQ(Highlighted(), hit);
    }
    // The first two occur in the RTF codes but not in the visible text, and a question mark at the
    // start is no wildcard. A failed search leaves the topic as it was.
    for (const char* absent : {"cf1", "par", "?weet"}) {
        Fill(viewer_, IDC_HELP_KEYWORD, absent);
        EXPECT_EQ(Push(IDC_HELP_FIND), "Fruit is sweet.") << absent;
    }
    // A keyword is looked up before any text is searched: the word itself stands in Home, yet the
    // topic of its entry opens.
    Fill(viewer_, IDC_HELP_KEYWORD, "pear");
    EXPECT_EQ(Push(IDC_HELP_FIND), "Apple is sweet");
}

// The search for a word without an entry begins at the start topic, which the user did not ask for.
TEST_F(Help, BackAfterF1OnAWordWithoutAnEntryReturnsToTheTopicBefore) {
    WriteSmallHelp();
    StartWith("blue\nabsent\nsweet");
    OpenViewer(IDM_HELP_DIALOG);
    // Each round starts at Home and steps to Fruit before F1. For "sweet" the first hit is in
    // Fruit itself, so no visit is added and Back goes on to Home.
    const struct {
        int line;
        const char* shown;
        const char* hit;
        const char* back;
    } cases[] = {
        {1, "Plum is blue.", "blue", "Fruit is sweet."},
        {2, "Home", "", "Fruit is sweet."},
        {3, "Fruit is sweet.", "sweet", "Home"},
    };
    for (const auto& [line, shown, hit, back] : cases) {
        EXPECT_EQ(Push(IDC_HELP_NEXT), "Fruit is sweet.") << line;
        GoToLine(line);
        Press(VK_F1);
        ASSERT_SOON(Heading(), shown);
        ASSERT_SOON(Highlighted(), hit);
        EXPECT_EQ(Push(IDC_HELP_BACK), back) << line;
        Push(IDC_HELP_START);
    }
}

TEST_F(Help, SaysWhenItsFilesAreMissingOrDamaged) {
    Start();
    // The empty name must come first: it stands for missing files, and the later rounds leave
    // files in the folder.
    for (const char* damaged : {"", "QuodraH.key", "QuodraH.rtf"}) {
        if (*damaged) {
            WriteSmallHelp();
            folder_.Write(damaged, "\xFF\xFE%%");
        }
        OpenViewer(IDM_HELP_SYNTAX);
        // Relies on the button numbers being consecutive from Start to Find.
        for (int button = IDC_HELP_START; button <= IDC_HELP_FIND; ++button) {
            EXPECT_TRUE(Contains(Push(button), "missing or damaged")) << damaged;
        }
        Close(viewer_, IDCANCEL);
    }

    WriteSmallHelp();
    OpenViewer(IDM_HELP_DIALOG);
    Fill(viewer_, IDC_HELP_KEYWORD, "Lost");
    // Push would not return here, as it waits for the command and the command waits for its box to
    // be answered.
    Click(viewer_, IDC_HELP_FIND);
    ASSERT_BOX("has no text for  \"Lost\"", IDOK);
    EXPECT_EQ(Heading(), "Home");
}

}  // namespace
