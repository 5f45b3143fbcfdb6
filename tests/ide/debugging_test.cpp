// Running and debugging. The title of a window says where its macro stands.
#include "driver.h"

#include <commctrl.h>

#include "platform/gui/edit_messages.h"

namespace {

constexpr char kWithCall[] =
    "a = 1\n"
    "GoSub twice\n"
    "GoSub twice\n"
    "a += 1\n"
    "MsgBox \"a is \" + #a\n"
    "End\n"
    "Label twice\n"
    "a += a\n"
    "  a += 0\n"
    "Return\n";

constexpr char kEndless[] = "Loop\nEndLoop\n";

TEST_P(IdeOnBothControls, RunsTheUnsavedTextAndCopiesItFirst) {
    StartWith("MsgBox \"x is \" + #x");
    Type("x = 42\n");
    Press(VK_F5);
    ASSERT_BOX("x is 42", IDOK);
    ASSERT_SOON(Title(), "a.mac *  2-01~Stop");
    EXPECT_EQ(folder_.Read("a.mac.tmp"), Text());

    // Without a further change there is no further copy.
    DeleteFileA(folder_.Path("a.mac.tmp").c_str());
    Press(VK_F5);
    ASSERT_BOX("x is 42", IDOK);
    EXPECT_FALSE(folder_.Has("a.mac.tmp"));
    ASSERT_SOON(Title(), "a.mac *  2-01~Stop");
    Press(VK_ESCAPE);
    ASSERT_SOON(Title(), "a.mac *  2-01");
}

TEST_F(Ide, FailedAutoSaveIsTriedAgain) {
    StartWith("End");
    Type(" ");
    // A directory of that name keeps the program from creating the file, so the copy fails and a
    // box names it.
    CreateDirectoryA(folder_.Path("a.mac.tmp").c_str(), nullptr);
    Press(VK_F5);
    ASSERT_BOX("a.mac.tmp", IDOK);
    Settle();
    RemoveDirectoryA(folder_.Path("a.mac.tmp").c_str());
    // The text has not changed since the failed attempt, yet this run must write it: a failure may
    // not count as a copy made.
    Press(VK_F5);
    ASSERT_SOON(folder_.Read("a.mac.tmp"), " End");
}

TEST_P(IdeOnBothControls, StepsIntoOverAndOut) {
    StartWith(kWithCall);
    const struct {
        UINT command;
        const char* title;
    } steps[] = {
        {IDM_DEBUG_SINGLE_STEP, "a.mac   2-01~Step"},
        {IDM_DEBUG_STEP_OVER, "a.mac   3-01~Step"},
        {IDM_DEBUG_SINGLE_STEP, "a.mac   8-01~Step"},
        {IDM_DEBUG_STEP_OUT, "a.mac   4-01~Step"},
    };
    for (const auto& [command, title] : steps) {
        Choose(command);
        ASSERT_SOON(Title(), title);
    }
    Choose(IDM_RUN);
    ASSERT_BOX("a is 5", IDOK);
    ASSERT_SOON(Title(), "a.mac   4-01");
}

// The tests hold no keys, since all programs on the desktop would see them: these are read from the
// program's table instead.
TEST(IdeKeys, HeldKeysChooseTheirCommands) {
    // Maps the program for its resources alone; none of its code runs.
    const HMODULE program = LoadLibraryExA(
        DIST_DIR "/Quodra.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(program);
    const HACCEL table = LoadAcceleratorsA(program, MAKEINTRESOURCEA(IDR_MAIN));
    std::vector<ACCEL> keys(CopyAcceleratorTableA(table, nullptr, 0));
    CopyAcceleratorTableA(table, keys.data(), static_cast<int>(keys.size()));
    const auto commandOf = [&](WORD key, BYTE modifiers) -> int {
        for (const ACCEL& entry : keys) {
            // Modifiers must match exactly, so Ctrl+Shift+F5 needs an entry of its own beside
            // Ctrl+F5. FNOINVERT has no part in which keys are meant and is masked out.
            if (entry.key == key && (entry.fVirt & ~FNOINVERT) == (FVIRTKEY | modifiers)) {
                return entry.cmd;
            }
        }
        return 0;
    };
    const struct {
        WORD key;
        BYTE modifiers;
        int command;
    } cases[] = {
        {VK_F5, FSHIFT, IDM_DEBUG_CONTINUE},           {VK_F5, FCONTROL, IDM_START_PROCESS},
        {VK_F5, FCONTROL | FSHIFT, IDM_START_PROCESS}, {VK_F7, FSHIFT, IDM_DEBUG_STEP_OUT},
        {VK_F8, FSHIFT, IDM_DEBUG_STEP_OVER},          {VK_F9, FSHIFT, IDM_DEBUG_SHOW_VALUE_NOW},
        {VK_F3, FSHIFT, IDM_EDIT_FIND_PREVIOUS},       {'Q', FCONTROL, IDM_DEBUG_WATCH_WINDOW},
    };
    for (const auto& [key, modifiers, command] : cases) {
        EXPECT_EQ(commandOf(key, modifiers), command) << key << " " << int{modifiers};
    }
    DestroyAcceleratorTable(table);
    FreeLibrary(program);
}

TEST_F(Ide, TraceFollowsTheRunningLine) {
    StartWith("a = 1\nb = 2\nMsgBox \"traced\"\n");
    Choose(IDM_DEBUG_TRACE);
    Press(VK_F5);
    const HWND box = Box("traced");
    ASSERT_TRUE(box) << Describe();
    EXPECT_EQ(Selection().first, 14);
    Close(box, IDOK);
}

TEST_F(Ide, RunsToTheCursorAndGoesOnFromAnotherLine) {
    StartWith(kWithCall);
    GoToLine(9);
    Press(VK_F7);
    ASSERT_SOON(Title(), "a.mac   9-03~Step");
    Execute("a = 10");
    GoToLine(8);
    ChooseFromContextMenu("n");
    ASSERT_SOON(Title(), "a.mac   8-01~Step");
    Press(VK_F5);
    ASSERT_BOX("a is 41", IDOK);
}

TEST_F(Ide, PausesAtABreakpointUntilItIsRemoved) {
    StartWith(kWithCall);
    GoToLine(8);
    ChooseFromContextMenu("b");
    const HWND prompt = Box("SetStopCond");
    EXPECT_EQ(TextOf(FieldOf(prompt)), "!LineNumber=8");
    Close(prompt, IDOK);
    GoToLine(1);
    Press(VK_F5);
    ASSERT_SOON(Title(), "a.mac   8-01~Step");

    ChooseFromContextMenu("b");
    FillAndConfirm(Box("SetStopCond"), "");
    Press(VK_F5);
    ASSERT_BOX("a is 5", IDOK);
}

// The first call searches for the function's line, and halts there as the second does.
TEST_F(Ide, PausesAtABreakpointOnAFunctionLineAtEveryCall) {
    StartWith(
        "x = Sq(2)\n"
        "MsgBox \"first\"\n"
        "x = Sq(3)\n"
        "MsgBox \"x is \" + #x\n"
        "End\n"
        "Function Sq(v)\n"
        "    Return v * v\n");
    GoToLine(6);
    ChooseFromContextMenu("b");
    Close(Box("SetStopCond"), IDOK);
    Press(VK_F5);
    ASSERT_SOON(Title(), "a.mac   6-01~Step");
    Press(VK_F5);
    ASSERT_BOX("first", IDOK);
    ASSERT_SOON(Title(), "a.mac   6-01~Step");
    Press(VK_F5);
    ASSERT_BOX("x is 9", IDOK);
}

// The caller's line is cached on the later passes and waits for the call meanwhile.
TEST_F(Ide, StepsOutOfAFunctionThatALineWaitsFor) {
    StartWith(
        "total = 0\n"
        "Loop 3\n"
        "    total = total + Twice(!ix)\n"
        "EndLoop\n"
        "MsgBox \"total is \" + #total\n"
        "End\n"
        "Function Twice(k)\n"
        "If (k = 2) Stop\n"
        "Return 2 * k\n");
    Press(VK_F5);
    ASSERT_SOON(Title(), "a.mac   9-01~Step");
    Choose(IDM_DEBUG_STEP_OUT);
    ASSERT_SOON(Title(), "a.mac   4-01~Step");
    Press(VK_F5);
    ASSERT_BOX("total is 6", IDOK);
}

TEST_F(Ide, StartsAtALabel) {
    StartWith("MsgBox \"top\"\nEnd\nLabel later\nMsgBox \"further down\"\nEnd");
    Press(VK_F6);
    FillAndConfirm(Dialog("Start at Label"), "later");
    ASSERT_BOX("further down", IDOK);
}

TEST_F(Ide, WizardStopsTheRunAndWritesAMacroThatRuns) {
    Install("AppWizard.mac");
    StartWith(kEndless);
    Press(VK_F5);
    ASSERT_SOON(Title(), "a.mac   1-01~Run");
    Choose(IDM_FILE_NEW_WIZARD);
    AnswerFileDialog(folder_.Path("fresh"));
    ASSERT_SOON(Title(), "fresh.mac   1-01");
    // Nothing in the test stopped the loop by hand: the lost Run state shows that the wizard did.
    EXPECT_EQ(TitleOf(FrameOf("a.mac")), "a.mac   1-01");
    Press(VK_F5);
    ASSERT_BOX("Hello, world!", IDOK);
}

TEST_F(Ide, StopStatementPausesUnlessItIsDisabled) {
    StartWith("Stop\nMsgBox \"through\"\nEnd");
    Press(VK_F5);
    ASSERT_SOON(Title(), "a.mac   2-01~Step");
    Choose(IDM_DEBUG_STOP);
    ASSERT_SOON(Title(), "a.mac   2-01");
    Choose(IDM_DEBUG_DISABLE_STOP);
    Press(VK_F5);
    ASSERT_BOX("through", IDOK);
}

// Also in a file that begins with a byte-order mark, which its window does not show.
TEST_F(Ide, ErrorShowsItsLineEvenInAnotherFile) {
    folder_.Write("b.mac", "x = 1\r\n\r\n  x = (1\r\n");
    folder_.Write("c.mac",
                  "\xEF\xBB\xBF"
                  "y = 1\r\n\r\n  y = (1\r\n");
    StartWith("CallMacro \"b\"");
    Press(VK_F5);
    ASSERT_BOX("x = (1", IDOK);
    ASSERT_SOON(Title(), "b.mac   3-03");
    ASSERT_SOON(TitleOf(FrameOf("a.mac")), "a.mac   1-01");

    Open("a.mac");
    Select(0, -1);
    Type("CallMacro \"c\"");
    Press(VK_F5);
    ASSERT_BOX("y = (1", IDOK);
    // In the file the faulty statement begins at byte 14, in the window at 11, because the three
    // bytes of the mark are hidden. An uncorrected position would put the caret at 3-06.
    ASSERT_SOON(Title(), "c.mac   3-03");
}

TEST_F(Ide, ProfilerReportFollowsEachRun) {
    StartWith("first = 1\nsecond = 2\nEnd");
    Choose(IDM_DEBUG_PROFILER);
    Press(VK_F5);
    ASSERT_SOON(Title(), "ProfilerList.txt   1-01");
    EXPECT_TRUE(Contains(Text(), "ms total, file: \"a.mac\""));
    EXPECT_TRUE(Contains(Text(), "\tsecond = 2"));

    Open("a.mac");
    Type("third = 3\n");
    Press(VK_F5);
    // The profiler stays on from the first run. The tab tells the report from the macro: until the
    // report is in front again, Text() reads a.mac, where the line has none.
    ASSERT_SOON(Contains(Text(), "\tthird = 3"), true);
}

constexpr char kTwoCalls[] =
    "a = 1\n"
    "x = Sq(2) + Sq(3)\n"
    "MsgBox \"x is \" + #x\n"
    "End\n"
    "Function Sq(v)\n"
    "    Return v * v\n";

// A step over passes both calls of the line; a step into each halts at the function's body.
TEST_F(Ide, StepsOverAndIntoEveryCallOfALine) {
    StartWith(kTwoCalls);
    const std::pair<UINT, std::vector<const char*>> runs[] = {
        {IDM_DEBUG_STEP_OVER, {"a.mac   2-01~Step", "a.mac   3-01~Step"}},
        {IDM_DEBUG_SINGLE_STEP,
         {"a.mac   2-01~Step", "a.mac   6-05~Step", "a.mac   6-05~Step", "a.mac   3-01~Step"}},
    };
    for (const auto& [command, titles] : runs) {
        for (const char* title : titles) {
            Choose(command);
            ASSERT_SOON(Title(), title);
        }
        Choose(IDM_RUN);
        ASSERT_BOX("x is 13", IDOK);
    }
}

TEST_F(Ide, ProfilerMarksEveryExecutedLineOfAMacroThatCalls) {
    StartWith(kTwoCalls);
    Choose(IDM_DEBUG_PROFILER);
    Choose(IDM_DEBUG_TRACE);
    Press(VK_F5);
    ASSERT_BOX("x is 13", IDOK);
    ASSERT_SOON(Title(), "ProfilerList.txt   1-01");
    // Return runs twice, but lines are counted, not their runs: four of the main part, the
    // Function line and its body make 6.
    EXPECT_TRUE(Contains(Text(), "\r\n         6\tlines executed, file: \"a.mac\"\r\n")) << Text();
    EXPECT_TRUE(Contains(Text(),
                         "\r\n\r\n0x00000000\ta = 1\r\n0x00000000\tx = Sq(2) + Sq(3)\r\n"
                         "0x00000000\tMsgBox \"x is \" + #x\r\n0x00000000\tEnd\r\n"
                         "0x00000000\tFunction Sq(v)\r\n0x00000000\t    Return v * v\r\n"))
        << Text();
}

TEST_F(Ide, StaysUsableWhileAMacroRuns) {
    StartWith(kEndless);
    const HWND toolbar = GetDlgItem(main_, IDM_VIEW_TOOLBAR);
    Press(VK_F5);
    ASSERT_SOON(Title(), "a.mac   1-01~Run");
    const auto canCut = [&] {
        return SendMessageA(toolbar, TB_ISBUTTONENABLED, IDM_EDIT_CUT, 0) != 0;
    };
    ASSERT_SOON(canCut(), false);
    Choose(IDM_EDIT_SELECT_ALL);
    ASSERT_SOON(canCut(), true);

    Choose(IDM_FILE_NEW);
    ASSERT_SOON(Title(), "Untitled1   1-01");
    EXPECT_EQ(TitleOf(FrameOf("a.mac")), "a.mac   1-01~Run");
    PostMessageA(FrameOf("a.mac"), WM_CLOSE, 0, 0);
    ASSERT_SOON(Documents(), Texts{"Untitled1"});
    Exit();
}

TEST_F(Ide, RunsTheMacroOnItsCommandLine) {
    folder_.Write("my macros\\b.mac", "MsgBox \"started\"\r\nEnd");
    // The path contains a space and is passed without quotes, relative to the folder in which the
    // program starts. StartWith would not do here, since it turns off running at the start.
    Start("my macros\\b.mac");
    ASSERT_BOX("started", IDOK);
    EXPECT_EQ(Documents(), Texts{"b.mac"});
}

TEST_F(Ide, TerminateEndsTheProgramButAsksAboutChanges) {
    StartWith("");
    Type("Terminate");
    Press(VK_F5);
    ASSERT_BOX("Save changes", IDCANCEL);
    Press(VK_F5);
    ASSERT_BOX("Save changes", IDYES);
    WaitForExit();
    EXPECT_EQ(folder_.Read("a.mac"), "Terminate");
    EXPECT_EQ(Setting("Files", "Number"), "1");
}

TEST_F(Ide, RunWithoutAWindowAsksForAFileUnlessThereIsRunMac) {
    folder_.Write("b.mac", "MsgBox \"chosen\"\r\nEnd");
    Start();
    Choose(IDM_RUN);
    const HWND dialog = Dialog("Run Macro");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_INPUT_TEXT)), folder_.Path("Run.mac"));
    FillAndConfirm(dialog, "b.mac");
    ASSERT_BOX("chosen", IDOK);

    folder_.Write("Run.mac", "MsgBox \"standard\"\r\nEnd");
    Choose(IDM_RUN);
    ASSERT_BOX("standard", IDOK);
}

TEST_F(Ide, StartsAndStopsASeparateProcess) {
    Start();
    Choose(IDM_FILE_NEW);
    ASSERT_SOON(Title(), "Untitled1   1-01");
    Type("MsgBox \"apart\", \"Separate process\"");
    CreateDirectoryA(folder_.Path("my macros").c_str(), nullptr);
    // The untitled text is first given a file. This attempt gets through the saving and then
    // fails, because Quodrex64.exe is not in the folder yet.
    Choose(IDM_START_PROCESS);
    ASSERT_BOX("Save changes", IDYES);
    AnswerFileDialog(folder_.Path("my macros\\b.mac"));
    ASSERT_BOX("Cannot start", IDOK);

    Install("Quodrex64.exe");
    // The caption is the second argument of the macro's MsgBox. The search covers the whole
    // desktop, for TopWindows sees only the windows of process_.
    const auto isRunning = [] { return FindWindowA(nullptr, "Separate process") != nullptr; };
    Choose(IDM_START_PROCESS);
    ASSERT_SOON(isRunning(), true);
    Choose(IDM_STOP_PROCESS);
    ASSERT_SOON(isRunning(), false);
}

// No macro should be able to crash by itself, so these tests take away the memory under a vector.
class IdeCrash : public Ide {
protected:
    // The macro tells the page in which its vector begins, and its box holds it up while the test
    // changes that memory.
    static constexpr char kShowsItsVector[] =
        "VectInit v, 1000000\n"
        "MsgBox \"page\", \"\" + #floor(VarPtr(v) / 4096)\n";

    void TakeAwayTheVector() {
        const HWND box = Box("page");
        ASSERT_TRUE(box) << Describe();
        // The offset counts an element as one byte. The page number leaves out up to 4095 bytes of
        // the address, so the element may lie one page further on; 8192 bytes cover both cases.
        const uintptr_t element = std::stoull(TextOf(box)) * 4096 + 500000;
        DWORD before;
        ASSERT_TRUE(VirtualProtectEx(process_.Get(), reinterpret_cast<void*>(element), 8192,
                                     PAGE_NOACCESS, &before));
        // The macro goes on to read the vector once the box is gone, so the protection has to be
        // in place first.
        Close(box, IDOK);
    }
};

TEST_F(IdeCrash, SurvivesACrashInAMacro) {
    StartWith(std::string(kShowsItsVector) + "x = v[500000]\n");
    Press(VK_F5);
    TakeAwayTheVector();
    ASSERT_BOX(">> x = v[500000] <<", IDOK);
    ASSERT_SOON(Title(), "a.mac   3-01");

    Select(0, -1);
    Type("MsgBox \"alive\"");
    Press(VK_F5);
    ASSERT_BOX("alive", IDOK);
}

// What crashes is then the line typed while the macro is paused, not the line where it waits.
TEST_F(IdeCrash, CrashInATypedLineNamesThatLine) {
    StartWith(std::string(kShowsItsVector) + "Stop\nx = v[500000]\n");
    Choose(IDM_WINDOW_CONSOLE);
    const std::function<void()> typings[] = {[&] { Execute("y = v[500000]"); },
                                             [&] {
                                                 Choose(IDM_WINDOW_CONSOLE);
                                                 ASSERT_SOON(Title(), "Console.txt *  2-01");
                                                 Type("v[500000]");
                                                 Press(VK_RETURN);
                                             }};
    const char* const named[] = {">> y = v[500000] <<", ">> v[500000] <<"};
    for (int way = 0; way < 2; ++way) {
        // The Console is in front at first, and F5 goes to the active window. Each pass is a new
        // run, so the memory has to be taken away again.
        Open("a.mac");
        Press(VK_F5);
        TakeAwayTheVector();
        ASSERT_SOON(Title(), "a.mac   4-01~Step");
        typings[way]();
        ASSERT_BOX(named[way], IDOK);
    }
}

TEST_F(Ide, SurvivesACrashInAWindowWhileAMacroIsPaused) {
    StartWith(kWithCall);
    Press(VK_F8);
    ASSERT_SOON(Title(), "a.mac   2-01~Step");
    constexpr LPARAM kBadAddress = 8;
    // Windows maps nothing at so low an address, so the control fails when it reads its search
    // request there. The message is posted because a sent one would hold up the test, which has to
    // answer the box.
    PostMessageA(Editor(), SCI_FINDTEXT, 0, kBadAddress);
    ASSERT_BOX("unerwartet beendet", IDOK);
    Press(VK_F5);
    ASSERT_BOX("a is 5", IDOK);
    Exit();
}

}  // namespace
