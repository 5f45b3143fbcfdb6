#include <regex>

#include "base/scoped.h"
#include "interp/cache/line_cache.h"
#include "interp/host_tools.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/debugger/break_condition.h"
#include "interp/run/debugger/command_text.h"
#include "interp/run/debugger/profiler.h"
#include "interp/run/debugger/stepping.h"
#include "interp/run/pump.h"
#include "platform/config/config_flags.h"
#include "platform/files/program_folders.h"
#include "run/run_fixture.h"
#include "support/temp_folder.h"

namespace {

using enum RunCommand;
using Halts = std::vector<int>;
using Action = std::function<void()>;

constexpr int kAtEnd = 0;

constexpr char kSample[] =
    "a = 1\r\n"              // 1
    "GoSub sub\r\n"          // 2
    "b = Twice(a)\r\n"       // 3
    "If 0\r\n"               // 4
    "    a = 0\r\n"          // 5
    "EndIf\r\n"              // 6
    "GoTo last\r\n"          // 7
    "Label sub\r\n"          // 8
    "    Loop 2\r\n"         // 9
    "        a += 1\r\n"     // 10
    "    EndLoop\r\n"        // 11
    "    Return\r\n"         // 12
    "Function Twice(x)\r\n"  // 13
    "    Return 2 * x\r\n"   // 14
    "Label last\r\n"         // 15
    "c = 1\r\n";             // 16

std::string g_Prompted;

class Debugger : public IdeTest {
protected:
    ~Debugger() override { SetBreakCondition({}); }

    static Action Do(RunCommand command) {
        return [command] { DispatchRunCommand(command); };
    }

    // Starts a run, takes one action at each halt and stops it after the last. Gives the lines of
    // the halts; those in another editor count from 100.
    Halts Session(RunCommand start, std::deque<Action> actions) {
        Halts halts;
        host.onPause = [&] {
            const auto& shown = static_cast<const FakeEditor&>(*g_Run.editor.Get());
            halts.push_back(g_Run.flags.Has(::Run::PausedAtEnd)
                                ? kAtEnd
                                : shown.CaretLine() + (&shown == &editor ? 0 : 100));
            const Action action = actions.empty() ? Do(Stop) : actions.front();
            if (!actions.empty()) actions.pop_front();
            action();
        };
        DispatchRunCommand(start);
        host.DispatchMessages();
        return halts;
    }

    Halts Steps(RunCommand start, std::vector<RunCommand> commands) {
        std::deque<Action> actions;
        for (const RunCommand command : commands) actions.push_back(Do(command));
        return Session(start, actions);
    }

    // The line and the call level of a halt.
    struct Halt {
        int line;
        int level;
        bool operator==(const Halt&) const = default;
    };

    // Takes one step at each halt, where the caret is where !LineNumber says.
    std::vector<Halt> StepsAtLevels(RunCommand start, std::vector<RunCommand> steps) {
        std::vector<Halt> halts;
        std::deque<Action> actions;
        for (const RunCommand step : steps) {
            actions.push_back([&halts, step] {
                ASSERT_EQ(ExecCommandString("said = !LineNumber: level = !SubLevel"), Error::None);
                const auto& shown = static_cast<const FakeEditor&>(*g_Run.editor.Get());
                EXPECT_EQ(CurrentValue("said"), shown.CaretLine());
                halts.push_back({shown.CaretLine(), static_cast<int>(CurrentValue("level"))});
                DispatchRunCommand(step);
            });
        }
        const size_t sessionHalts = Session(start, actions).size();
        EXPECT_EQ(sessionHalts, halts.size());
        return halts;
    }

    void BreakWhen(const char* condition) {
        SetBreakCondition(condition);
        BindBreakCondition(editor.path);
    }

    FakeEditor& editor = Open(kSample);
    ScopedValue<bool (*)(std::string&)> prompt{g_HostTools.promptStopCondition,
                                               [](std::string& text) {
                                                   g_Prompted = text;
                                                   return true;
                                               }};
};

TEST_F(Debugger, ARunPausesAtItsEndAndGoStartsItAgain) {
    const Action look = [] {
        EXPECT_EQ(ExecCommandString("d = Twice(b)"), Error::None);
        EXPECT_EQ(CurrentValue("d"), 12);
        DispatchRunCommand(Go);
    };
    EXPECT_EQ(Session(Go, {look}), (Halts{kAtEnd, kAtEnd}));
    EXPECT_FALSE(g_Final.contains("d"));
}

TEST_F(Debugger, SingleStepsVisitEveryExecutedLine) {
    EXPECT_EQ(Steps(SingleStep, std::vector(13, SingleStep)),
              (Halts{2, 9, 10, 11, 10, 11, 12, 3, 14, 4, 7, 16, kAtEnd, 2}));
}

TEST_F(Debugger, StepOverPassesCalls) {
    EXPECT_EQ(Steps(StepOver, std::vector(5, StepOver)), (Halts{2, 3, 4, 7, 16, kAtEnd}));
}

// Two calls in one line, of a function further down and of one passed already.
constexpr char kCallsBelow[] =
    "a = 1\r\n"              // 1
    "x = Sq(2) + Sq(3)\r\n"  // 2
    "y = Sq(4) + 1\r\n"      // 3
    "End\r\n"                // 4
    "Function Sq(v)\r\n"     // 5
    "    Return v * v\r\n";  // 6
constexpr char kCallsAbove[] =
    "GoTo main\r\n"          // 1
    "Function Sq(v)\r\n"     // 2
    "    Return v * v\r\n"   // 3
    "Label main\r\n"         // 4
    "x = Sq(2) + Sq(3)\r\n"  // 5
    "y = Sq(4) + 1\r\n"      // 6
    "End\r\n";               // 7

constexpr CacheUse kCacheUses[] = {CacheUse::Normal, CacheUse::Off, CacheUse::PlanAtOnce};

// Every step, also the one that enters a call, halts where !LineNumber says; the caret is there.
Action StepAndSayLine(RunCommand command) {
    return [command] {
        ASSERT_EQ(ExecCommandString("said = !LineNumber"), Error::None);
        const auto& shown = static_cast<const FakeEditor&>(*g_Run.editor.Get());
        EXPECT_EQ(CurrentValue("said"), shown.CaretLine());
        DispatchRunCommand(command);
    };
}

TEST_F(Debugger, EveryCallOfALineIsSteppedAlike) {
    const struct {
        const char* text;
        RunCommand step;
        Halts halts;
    } cases[] = {
        {kCallsBelow, StepOver, {2, 3, 4}},
        {kCallsAbove, StepOver, {5, 6, 7}},
        {kCallsBelow, SingleStep, {2, 6, 6, 3, 6, 4}},
        {kCallsAbove, SingleStep, {5, 3, 3, 6, 3, 7}},
    };
    for (const CacheUse use : kCacheUses) {
        const ScopedValue cache(g_CacheUse, use);
        for (const auto& [text, step, halts] : cases) {
            editor.text = text;
            std::deque<Action> actions(halts.size(), StepAndSayLine(step));
            EXPECT_EQ(Session(step, actions), halts) << text << static_cast<int>(use);
            EXPECT_EQ(g_Final["x"], 13);
            EXPECT_EQ(g_Final["y"], 17);
        }
    }
}

// On its second pass the line is planned, and waits in the main loop for each of its calls, as
// the stepping must not show. A method that the object has inherited halts at its Function line,
// which belongs to no call of its own name.
constexpr char kCallsInLoop[] =
    "Loop 2\r\n"                  // 1
    "    x = F(1) + G(F(2))\r\n"  // 2
    "EndLoop\r\n"                 // 3
    "End\r\n"                     // 4
    "Function F(n)\r\n"           // 5
    "    Return n + 1\r\n"        // 6
    "Function G(m)\r\n"           // 7
    "    Return 10 * m\r\n";      // 8
constexpr char kMethodsInLoop[] =
    "Counter.n = 0\r\n"                // 1
    "c := Counter\r\n"                 // 2
    "Loop 2\r\n"                       // 3
    "    s = c.Add(1) + c.Add(2)\r\n"  // 4
    "EndLoop\r\n"                      // 5
    "End\r\n"                          // 6
    "Function Counter.Add(by)\r\n"     // 7
    "    this.n += by\r\n"             // 8
    "    Return this.n\r\n";           // 9

TEST_F(Debugger, ACallOfALineThatWaitsIsSteppedAsAnyOther) {
    using H = std::vector<Halt>;
    const struct {
        const char* text;
        RunCommand start;
        std::vector<RunCommand> steps;
        H halts;
    } cases[] = {
        {kCallsInLoop,
         StepOver,
         {StepOver, StepOver, StepOver, StepOver, Stop},
         H{{2, 0}, {3, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {kCallsInLoop,
         SingleStep,
         {SingleStep, SingleStep, SingleStep, SingleStep, SingleStep, SingleStep, SingleStep,
          SingleStep, SingleStep, SingleStep, Stop},
         H{{2, 0}, {6, 1}, {6, 1}, {8, 1}, {3, 0}, {2, 0}, {6, 1}, {6, 1}, {8, 1}, {3, 0}, {4, 0}}},
        // Out of F(1) the step halts in the next call of the line, F(2); out of G behind the line.
        // A step over the Return of F(2) does the same.
        {kCallsInLoop,
         SingleStep,
         {SingleStep, StepOut, StepOut, StepOut, SingleStep, SingleStep, StepOut, StepOver, StepOut,
          Stop},
         H{{2, 0}, {6, 1}, {6, 1}, {8, 1}, {3, 0}, {2, 0}, {6, 1}, {6, 1}, {8, 1}, {3, 0}}},
        {kMethodsInLoop,
         StepOver,
         {StepOver, StepOver, StepOver, StepOver, StepOver, StepOver, Stop},
         H{{2, 0}, {3, 0}, {4, 0}, {5, 0}, {4, 0}, {5, 0}, {6, 0}}},
        {kMethodsInLoop,
         SingleStep,
         {SingleStep, SingleStep, SingleStep, StepOver, StepOut, SingleStep, SingleStep, SingleStep,
          SingleStep, SingleStep, StepOver, StepOut, StepOut, Stop},
         H{{2, 0},
           {3, 0},
           {4, 0},
           {7, 1},
           {8, 1},
           {7, 1},
           {8, 1},
           {9, 1},
           {5, 0},
           {4, 0},
           {7, 1},
           {8, 1},
           {7, 1},
           {5, 0}}},
    };
    for (const CacheUse use : kCacheUses) {
        const ScopedValue cache(g_CacheUse, use);
        for (const auto& [text, start, steps, halts] : cases) {
            editor.text = text;
            EXPECT_EQ(StepsAtLevels(start, steps), halts) << text << static_cast<int>(use);
            const bool callsMethods = text == kMethodsInLoop;
            EXPECT_EQ(g_Final[callsMethods ? "s" : "x"], callsMethods ? 10 : 32);
        }
    }
}

// A breakpoint on a Function line halts at every call that goes to the line, with the arguments
// bound: also at the first, which finds the line by a search that passes over it, and at those of
// a line that waits. One on the body's first line halts as often.
constexpr char kFiveCalls[] =
    "k = 0\r\n"              // 1
    "Loop 5\r\n"             // 2
    "    k += 1\r\n"         // 3
    "    s = Sq(k)\r\n"      // 4
    "EndLoop\r\n"            // 5
    "End\r\n"                // 6
    "Function Sq(v)\r\n"     // 7
    "    Return v * v\r\n";  // 8

TEST_F(Debugger, ABreakpointOnAFunctionLineHaltsAtEveryCall) {
    const struct {
        const char* text;
        int line;
        const char* argument;
        std::vector<int> arguments;
    } cases[] = {
        {kFiveCalls, 7, "v", {1, 2, 3, 4, 5}},
        {kFiveCalls, 8, "v", {1, 2, 3, 4, 5}},
        {kCallsInLoop, 5, "n", {1, 2, 1, 2}},
    };
    for (const CacheUse use : kCacheUses) {
        const ScopedValue cache(g_CacheUse, use);
        for (const auto& [text, line, argument, arguments] : cases) {
            editor.text = text;
            SetBreakCondition({});
            editor.PutCaretOnLine(line);
            DispatchRunCommand(RunCommand::ToggleBreakpoint);
            std::vector<int> seen;
            const Action look = [&, argument] {
                ASSERT_EQ(ExecCommandString(std::string("said = ") + argument), Error::None);
                seen.push_back(static_cast<int>(CurrentValue("said")));
                DispatchRunCommand(Go);
            };
            EXPECT_EQ(Session(Go, std::deque(arguments.size(), look)),
                      Halts(arguments.size(), line))
                << line << static_cast<int>(use);
            EXPECT_EQ(seen, arguments) << line << static_cast<int>(use);
        }
    }
    EXPECT_EQ(g_Final["x"], 32);
}

// The line that waits for the call is given up, and with it the call that it would make next.
TEST_F(Debugger, MovingTheNextStatementOutOfACallLeavesTheCall) {
    editor.text = kCallsBelow;
    const Action outOfCall = [&] {
        editor.PutCaretOnLine(3);
        DispatchRunCommand(SetNextStatement);
    };
    const Action noCallOpen = [&] {
        EXPECT_EQ(ExecCommandString("level = !SubLevel"), Error::None);
        EXPECT_EQ(CurrentValue("level"), 0);
        DispatchRunCommand(StepOver);
    };
    // The move announces the pause once more before the run gets to the line.
    for (const CacheUse use : kCacheUses) {
        const ScopedValue cache(g_CacheUse, use);
        EXPECT_EQ(Session(SingleStep, {Do(SingleStep), outOfCall, noCallOpen, noCallOpen}),
                  (Halts{2, 6, 3, 3, 4}))
            << static_cast<int>(use);
        EXPECT_FALSE(g_Final.contains("x"));
        EXPECT_EQ(g_Final["y"], 17);
    }

    // On its third pass the line is cached, and waits for the call in the main loop.
    editor.text =
        "total = 0\r\nLoop 3\r\n    total = total + Twice(!ix)\r\nEndLoop\r\nafter = total\r\n"
        "End\r\nFunction Twice(k)\r\n    If (k = 2) Stop\r\n    Return 2 * k\r\n";
    const Action toEndOfLoop = [&] {
        editor.PutCaretOnLine(4);
        DispatchRunCommand(SetNextStatement);
    };
    for (const CacheUse use : kCacheUses) {
        const ScopedValue cache(g_CacheUse, use);
        EXPECT_EQ(Session(Go, {toEndOfLoop, Do(Go)}), (Halts{9, 4})) << static_cast<int>(use);
        EXPECT_EQ(g_Final["after"], 2);
        EXPECT_TRUE(host.boxes.empty());
    }
}

TEST_F(Debugger, StepOutLeavesTheLoopBeforeTheSubroutine) {
    EXPECT_EQ(Steps(SingleStep, {SingleStep, SingleStep, StepOut, StepOut, StepOut}),
              (Halts{2, 9, 10, 12, 3, kAtEnd}));
}

TEST_F(Debugger, CommandsFromAMenuGoOnFromAPause) {
    const auto post = [&](RunCommand command) -> Action {
        return [this, command] {
            Post(command);
            PumpRunMessages(kAllMessages);
        };
    };
    EXPECT_EQ(Session(SingleStep, {post(SingleStep), post(Continue)}), (Halts{2, 9, kAtEnd}));
}

TEST_F(Debugger, RunToCursorAndSetNextStatement) {
    const auto at = [&](int line, RunCommand command) -> Action {
        return [this, line, command] {
            editor.PutCaretOnLine(line);
            DispatchRunCommand(command);
        };
    };
    editor.PutCaretOnLine(1);
    EXPECT_EQ(Session(RunToCursor, {at(4, RunToCursor), at(5, SetNextStatement), Do(Go),
                                    at(16, SetNextStatement)}),
              (Halts{1, 4, 5, kAtEnd, 16}));
    EXPECT_EQ(g_Final["a"], 0);
}

TEST_F(Debugger, ASingleStepFollowsACalledMacroAndTheOtherStepsDoNot) {
    const TempFolder folder;
    const std::string callee = folder.Write("callee.mac", "x = 1\r\ny = 2\r\nz = 3\r\n");
    editor.text = "a = 1\r\nCallMacro \"" + callee + "\"\r\nb = 2\r\nc = 3";
    EXPECT_EQ(Steps(SingleStep, {StepOver, SingleStep}), (Halts{2, 3, 4}));
    EXPECT_EQ(Steps(SingleStep, {SingleStep, SingleStep, StepOut}), (Halts{2, 101, 102, 3}));
    host.editors.pop_back();
    EXPECT_EQ(Steps(SingleStep, std::vector(4, SingleStep)), (Halts{2, 101, 102, 103, 3}));
}

TEST_F(Debugger, TheEditorMayBeClosedDuringAPause) {
    host.onPause = [&] {
        const bool atEnd = g_Run.flags.Has(::Run::PausedAtEnd);
        host.editors.clear();
        DispatchRunCommand(atEnd ? Stop : SingleStep);
    };
    DispatchRunCommand(SingleStep);
    EXPECT_EQ(g_Final["c"], 1);
}

TEST_F(Debugger, StopAndBreakPause) {
    editor.text = "Stop\r\na = 1\r\nBreak 1\r\na = 2";
    EXPECT_EQ(Steps(Go, {Continue}), (Halts{2, kAtEnd}));
    EXPECT_EQ(g_Final["a"], 1);
    DispatchRunCommand(DisableStop);
    EXPECT_EQ(Steps(Go, {}), (Halts{kAtEnd}));
    DispatchRunCommand(DisableStop);
}

TEST_F(Debugger, BreakConditions) {
    editor.text =
        "a = 1: s = \"x\": n = 0\r\nSetStopCond ?\r\na = 2\r\ns = \"y\"\r\na = 3\r\nb = 1";
    const size_t at = editor.text.find('?');
    const std::string pattern = editor.text;
    const std::pair<const char*, Halts> cases[] = {
        {"a = 2", {4, 5, kAtEnd}}, {"%a", {4, 6, kAtEnd}}, {"%s", {5, kAtEnd}},
        {"~a", {kAtEnd}},          {">n += 1", {kAtEnd}},
    };
    for (const auto& [condition, halts] : cases) {
        SetBreakCondition({});
        editor.text = std::string(pattern).replace(at, 1, condition);
        EXPECT_EQ(Steps(Go, std::vector(halts.size() - 1, Continue)), halts) << condition;
    }
    EXPECT_EQ(g_Final["n"], 4);
}

TEST_F(Debugger, AFailingConditionIsShownAndOfferedForEditing) {
    BreakWhen("(1");
    Steps(Go, {});
    EXPECT_EQ(host.boxes.at(0).text, "Error: Wrong or Missing Bracket\n\n(1");
    EXPECT_EQ(g_Prompted, "(1");
}

TEST_F(Debugger, BreakpointsAreTermsOfTheDocumentsCondition) {
    for (const int line : {12, 1, 12, 3}) {
        editor.PutCaretOnLine(line);
        DispatchRunCommand(RunCommand::ToggleBreakpoint);
    }
    EXPECT_EQ(g_Run.breakCondition, "$!LineNumber=12 or !LineNumber=1 or !LineNumber=3");
    EXPECT_EQ(Steps(Go, {Go, Go, Go}), (Halts{1, 12, 3, kAtEnd}));

    editor.path = "C:\\other.mac";
    EXPECT_EQ(Steps(Go, {}), (Halts{kAtEnd}));
    EXPECT_EQ(g_Run.breakCondition, "");
}

TEST_F(Debugger, StartAtLabel) {
    const ScopedValue hook(g_HostTools.promptStartLabel, [](std::string& label, StepMode& mode) {
        label = "last";
        mode = StepMode::StartStepping;
        return true;
    });
    EXPECT_EQ(Steps(StartAtLabel, {Continue}), (Halts{16, kAtEnd}));
    EXPECT_EQ(g_Final, (decltype(g_Final){{"c", 1}}));
}

TEST_F(Debugger, TheCaretsLineIsExecutedAndItsWordLookedUp) {
    editor.text = "n = 7\r\nx = !Time + 1\r\nn = 0" + std::string(252, ' ');
    DispatchRunCommand(ExecuteLine);
    editor.PutCaretOnLine(3);
    DispatchRunCommand(ExecuteLine);
    EXPECT_EQ(CurrentValue("n"), 7);
    EXPECT_TRUE(host.boxes.at(0).text.starts_with("Error: Line too long"));

    const ScopedValue hook(g_HostTools.showHelp, [](std::string_view word) { g_Prompted = word; });
    const std::pair<SourceEditor::Selection, const char*> cases[] = {
        {{11, 11}, "!Time"}, {{14, 14}, "!Time"}, {{12, 20}, "Time + 1"}, {{9, 9}, "nothing"}};
    for (const auto& [selection, word] : cases) {
        g_Prompted = "nothing";
        editor.selection = selection;
        DispatchRunCommand(HelpOnSelection);
        EXPECT_EQ(g_Prompted, word);
    }
}

TEST_F(Debugger, TheProfilerTimesOrMarksLines) {
    const TempFolder folder;
    const ScopedValue programDir(g_ProgramDir, folder.Path());
    const ScopedValue profiler(g_Run.profilerOn, true);
    editor.text = "Loop 2000\r\n; none\r\nEndLoop\r\nIf 0\r\na = 1\r\nEndIf\r\nEnd\r\nnever";
    DispatchRunCommand(Go);
    const std::regex timed(
        "\r\n +[0-9.]+\tms total, file: \"demo.mac\"\r\n\r\n +[0-9.]+\tLoop 2000\r\n"
        "     0.000\t; none\r\n +(?!0.000)[0-9.]+\tEndLoop\r\n[^]*\tEnd\r\n");
    EXPECT_TRUE(std::regex_match(folder.Read("ProfilerList.txt"), timed))
        << folder.Read("ProfilerList.txt");
    EXPECT_EQ(host.editors.back().path, folder.Path("ProfilerList.txt"));

    // Marks are no times: the header counts the lines executed, or with Stop disabled, where
    // only the lines passed over are marked, those.
    const struct {
        bool stopDisabled;
        const char* report;
    } marked[] = {
        {false,
         "\r\n         4\tlines executed, file: \"demo.mac\"\r\n\r\n0x00000000\tLoop 2000\r\n"
         "          \t; none\r\n0x00000000\tEndLoop\r\n0x00000000\tIf 0\r\n"
         "0x0000ffc1\ta = 1\r\n0x0000ffc1\tEndIf\r\n0x00000000\tEnd\r\n"},
        {true,
         "\r\n         2\tlines passed over, file: \"demo.mac\"\r\n\r\n          \tLoop 2000\r\n"
         "          \t; none\r\n          \tEndLoop\r\n          \tIf 0\r\n"
         "0x0000ffc1\ta = 1\r\n0x0000ffc1\tEndIf\r\n"},
    };
    for (const auto& [stopDisabled, report] : marked) {
        host.editors.pop_back();
        const ScopedValue disabled(g_Run.stopDisabled, stopDisabled);
        DispatchRunCommand(Trace);
        DispatchRunCommand(Go);
        DispatchRunCommand(Trace);
        EXPECT_EQ(folder.Read("ProfilerList.txt"), report);
    }
}

// Every executed line reads 0, also those behind a call and the Function line that ends the search
// for the function. The list ends with the last line that the run came to.
TEST_F(Debugger, TheProfilerMarksTheLinesOfAMacroThatCalls) {
    const TempFolder folder;
    const ScopedValue programDir(g_ProgramDir, folder.Path());
    const ScopedValue profiler(g_Run.profilerOn, true);
    const std::string comment = "; " + std::string(60, '-');
    editor.text = "x = Sq(2)\r\na = 1\r\nIf a = 5\r\n    a = Sq(a)\r\nEndIf\r\n" + comment +
                  "\r\nEnd\r\nFunction Sq(v)\r\n    Return v * v\r\n\r\n";
    const std::string marks =
        "0x00000000\tx = Sq(2)\r\n0x00000000\ta = 1\r\n0x00000000\tIf a = 5\r\n"
        "0x0000ffc1\t    a = Sq(a)\r\n0x0000ffc1\tEndIf\r\n          \t" +
        comment +
        "\r\n0x00000000\tEnd\r\n0x00000000\tFunction Sq(v)\r\n"
        "0x00000000\t    Return v * v\r\n";
    DispatchRunCommand(Trace);
    for (const CacheUse use : kCacheUses) {
        const ScopedValue cache(g_CacheUse, use);
        DispatchRunCommand(Go);
        const std::string report = folder.Read("ProfilerList.txt");
        EXPECT_EQ(report.substr(report.find("\r\n\r\n") + 4), marks) << static_cast<int>(use);
        // The report's editor is the active one now, and would be run next.
        ASSERT_EQ(host.editors.back().path, folder.Path("ProfilerList.txt"));
        host.editors.pop_back();
    }
    DispatchRunCommand(Trace);
}

// A line that waits for its calls is marked as one that runs them inside it: once it is done, or
// once the run has ended inside a call.
TEST_F(Debugger, TheProfilerMarksALineThatWaitsForItsCalls) {
    const TempFolder folder;
    const ScopedValue programDir(g_ProgramDir, folder.Path());
    const ScopedValue profiler(g_Run.profilerOn, true);
    editor.text =
        "x = 0\r\nLoop 2\r\n    x = x + Sq(2) + Sq(x)\r\nEndLoop\r\ny = Ends(0)\r\ny = Ends(x)\r\n"
        "z = 1\r\nEnd\r\nFunction Sq(v)\r\n    Return v * v\r\nFunction Ends(v)\r\n"
        "    If (v > 0) Break 1\r\n    Return v\r\n";
    const std::string marks =
        "0x00000000\tx = 0\r\n0x00000000\tLoop 2\r\n0x00000000\t    x = x + Sq(2) + Sq(x)\r\n"
        "0x00000000\tEndLoop\r\n0x00000000\ty = Ends(0)\r\n0x00000000\ty = Ends(x)\r\n"
        "0x80000002\tz = 1\r\n0x80000002\tEnd\r\n0x80000002\tFunction Sq(v)\r\n"
        "0x80000002\t    Return v * v\r\n0x00000000\tFunction Ends(v)\r\n"
        "0x00000000\t    If (v > 0) Break 1\r\n0x00000000\t    Return v\r\n";
    DispatchRunCommand(Trace);
    for (const CacheUse use : kCacheUses) {
        const ScopedValue cache(g_CacheUse, use);
        EXPECT_EQ(Steps(Go, {}), (Halts{kAtEnd})) << static_cast<int>(use);
        const std::string report = folder.Read("ProfilerList.txt");
        EXPECT_EQ(report.substr(report.find("\r\n\r\n") + 4), marks) << static_cast<int>(use);
        EXPECT_EQ(g_Final["x"], 24);
        ASSERT_EQ(host.editors.back().path, folder.Path("ProfilerList.txt"));
        host.editors.pop_back();
    }
    DispatchRunCommand(Trace);
}

TEST_F(Debugger, SampleCalls) {
    EXPECT_EQ(FormatCommandText(Command::StrInsert), "StrInsert s,\"\",0");
    EXPECT_EQ(FormatCommandText(Command::SetBreak), "SetBreak 0,off");
    EXPECT_EQ(FormatCommandText(Command::TryStr), "TryStr(\"\")");
    EXPECT_EQ(FormatCommandText(Command::End), "End");
    EXPECT_EQ(FormatCommandText(Command::Assign), "");
}

TEST_F(Debugger, TheTraceDisplayFollowsTheRunWithoutHaltingIt) {
    editor.text = "a = 1\r\n\r\nb = 2\r\nEnd\r\n";
    DispatchRunCommand(Trace);
    EXPECT_EQ(Steps(Go, {}), Halts{});
    DispatchRunCommand(Trace);
    EXPECT_EQ(editor.CaretLine(), 4);
}

TEST_F(Debugger, TheWordAtTheCaretIsEvaluatedInTheWatchWindowOrWithShiftAtOnce) {
    static std::string shown;
    const ScopedValue watch(g_HostTools.showWatchWindow,
                            [](auto text) { (shown += "watch ") += text; });
    const ScopedValue box(g_HostTools.showValueBox, [](auto text) { (shown += ", box ") += text; });
    editor.text = "x = !pi * 2";
    editor.selection = {6, 6};
    DispatchRunCommand(EvaluateSelection);
    editor.selection = {4, 11};
    host.keysDown = {VK_SHIFT};
    DispatchRunCommand(EvaluateSelection);
    EXPECT_EQ(shown, "watch !pi, box !pi * 2");
}

TEST_F(RuntimeTest, APauseCanBeMadeToWaitForF5) {
    const ScopedValue flags(g_ConfigFlags, Config::ResumeOnlyOnF5);
    static std::set<int>* keys;
    keys = &host.keysDown;
    const UINT_PTR timer =
        SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR, DWORD) { keys->insert(VK_F5); });
    host.Run("Stop | after = 1");
    KillTimer(nullptr, timer);
    EXPECT_TRUE(host.keysDown.contains(VK_F5));
    EXPECT_EQ(g_Final["after"], 1);
}

}  // namespace
