/*
 * Runs small macros and checks what a run leaves behind: the order of the lifecycle hooks, final
 * variables, queued messages and error boxes. The fixtures copy the macro's number variables into
 * g_Final when a run stops, so tests read g_Final after host.Run. Messages that the Pump tests
 * post take effect when a run or host.DispatchMessages pumps the queue.
 */
#include "interp/run/lifecycle.h"

#include <thread>

#include "interp/run/calls/command_string.h"
#include "interp/run/pump.h"
#include "run/run_fixture.h"

namespace {

using RunEnd = RuntimeTest;
using CommandString = RuntimeTest;
using Pump = IdeTest;

std::string g_Phases;

// The letter is a template argument, so each hook gets a plain function without state; Args
// repeats the parameters of the hook.
template <char phase, typename... Args>
void Note(Args...) {
    g_Phases += phase;
}

TEST_F(RunEnd, ThePhasesComeInOrderHoweverTheRunEnds) {
    g_Lifecycle.runStart.Add(Note<'<'>);
    g_Lifecycle.calleeEnded.Add(Note<'c', MacroContext&>);
    g_Lifecycle.closeDialogs.Add(Note<'d'>);
    g_Lifecycle.saveKeptVariables.Add(Note<'s', MacroContext&>);
    g_Lifecycle.freeLibraries.Add(Note<'l'>);
    g_Lifecycle.releaseResources.Add(Note<'r'>);
    g_Lifecycle.runEnded.Add(Note<'>'>);
    // A macro called by CallMacro saves its own variables and ends before the outer phases, hence
    // sc before dslr; CallCommon adds just the c.
    const std::pair<const char*, const char*> cases[] = {
        {"a = 1", "<dslr>"},
        {"Bad", "<dslr>"},
        {"CallMacro \":Break\"", "<scdslr>"},
        {"CallCommon \":a = 1\"", "<cdslr>"},
    };
    for (const auto& [source, phases] : cases) {
        g_Phases.clear();
        host.Run(source);
        EXPECT_EQ(g_Phases, phases) << source;
        EXPECT_FALSE(HasMacroVariables());
        EXPECT_TRUE(g_Run.flags.Empty());
    }
}

TEST_F(RunEnd, TheExitCommandSeesTheVariables) {
    // Break leaves a at 1, the exit command makes it 2 and Bye makes it 20.
    host.Run(
        "SetExitCommand \"[a += 1] [Bye()]\" | a = 1 | Break\nFunction Bye()\na *= 10\nReturn");
    EXPECT_EQ(g_Final["a"], 20);
    host.Run("SetExitCommand \":a = 2\" | a = 1");
    EXPECT_EQ(g_Final["a"], 1);
}

TEST_F(RunEnd, TerminateEndsItAndLeavesTheQuitMessage) {
    host.Run("Terminate | Loop | EndLoop");
    MSG message{};
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(CommandString, OutsideARunTheVariablesStay) {
    // Text after | or behind the brackets does not run, and an error ends the rest, so a goes 1,
    // 2, 20, 21 and at last 121. The line of 2049 characters is refused whole.
    EXPECT_EQ(ExecCommandString("a = 1 | a = 5"), Error::None);
    EXPECT_EQ(ExecCommandString(" [a += 1] \r\n[a *= 10] a = 0"), Error::None);
    EXPECT_EQ(ExecCommandString("[a += 1][Bad][a = 0]"), Error::UnknownCommand);
    EXPECT_EQ(ExecCommandString("a = 0" + std::string(2043, ' ') + "1"), Error::LineTooLong);
    EXPECT_EQ(ExecCommandString("CallCommon \":a += 100\": b = a"), Error::None);
    EXPECT_EQ(CurrentValue("b"), 121);
    EXPECT_TRUE(g_Run.flags.Empty());
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(CommandString, AFunctionIsLeftToWhoeverShowsValues) {
    Command last;
    // UnknownCommand together with last tells the caller that the name is a function. Its argument
    // has not run, so a is still 0.
    EXPECT_EQ(ExecCommandString("TryStr(\"a = 1\")", &last), Error::UnknownCommand);
    EXPECT_EQ(last, Command::TryStr);
    EXPECT_EQ(CurrentValue("a"), 0);
    EXPECT_EQ(ExecCommandString("Assert 1", &last), Error::None);
    EXPECT_EQ(last, Command::Assert);
}

TEST_F(CommandString, ACommandLineIsShortAndReportsOnRequest) {
    EXPECT_EQ(ExecCommandLine("a = 1" + std::string(146, ' '), false), Error::LineTooLong);
    EXPECT_EQ(ExecCommandLine("[a = 1][Bad]", true), Error::UnknownCommand);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Syntax Error: Unknown command\n\n[a = 1][Bad]");
}

TEST_F(CommandString, AnotherThreadsCommandsRunBetweenLines) {
    std::vector<Error> results;
    std::thread client([&] {
        for (const char* command : {"Bad", "CallCommon \":done = 1\""}) {
            while (!g_Run.IsMacroRunning() || !g_QueuedCommand.Offer(command)) Sleep(1);
            while (g_QueuedCommand.IsPending()) Sleep(1);
            results.push_back(g_QueuedCommand.LastResult());
        }
    });
    host.Run("done = 0 | Loop | BreakLoop done | EndLoop");
    client.join();
    EXPECT_EQ(results, (std::vector{Error::UnknownCommand, Error::None}));
    EXPECT_EQ(g_Final["done"], 1);
}

TEST_F(Pump, EscStopsARunUnlessAShiftKeyIsHeld) {
    for (const int key : {0, VK_SHIFT, VK_CONTROL, VK_MENU}) {
        host.keysDown = {key};
        // The key is queued before the run starts, so the run meets it while pumping, before a is
        // set.
        PostMessageA(host.MainWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
        host.Run("a = 1");
        EXPECT_EQ(g_Final.contains("a"), key != 0);
    }
}

TEST_F(Pump, StopReachesAnEndlessLoopAndAWaitForAThread) {
    for (const char* source : {"Loop | EndLoop", "Label a | b = 1 | GoTo a",
                               "StrExecute \"f()\", s, -1 | End | Function f() | Loop | EndLoop"}) {
        std::thread user([&] {
            Sleep(50);
            Post(RunCommand::Stop);
        });
        host.Run(source);
        user.join();
        host.DispatchMessages();
        EXPECT_TRUE(host.boxes.empty()) << host.boxes[0].text;
        EXPECT_EQ(g_RunningThreadMask, 0u);
    }
}

TEST_F(Pump, StartMacroBeginsItsRunWhenTheOldOneIsGone) {
    host.Run("old = 1 | StartMacro \":fresh = 1 | End\" | Assert 0");
    EXPECT_TRUE(g_Final.contains("old"));
    // The new run starts from the message queue, so until here g_Final still shows the old one.
    host.DispatchMessages();
    EXPECT_EQ(g_Final, (decltype(g_Final){{"fresh", 1}}));

    EXPECT_EQ(ExecCommandLine("Startmacro \":third = 1 | End\"", true), Error::None);
    host.DispatchMessages();
    EXPECT_TRUE(g_Final.contains("third"));
}

TEST_F(Pump, PowerEventsAreNoted) {
    g_PowerEvents = 0;
    for (const WPARAM event : {4, 0x8013})
        PostMessageA(host.MainWindow(), WM_POWERBROADCAST, event, 0);
    host.DispatchMessages();
    // Event 4 sets bit 4, 0x10; 0x8013 is too large for a bit number and sets bit 30, 0x40000000.
    EXPECT_EQ(g_PowerEvents, 0x40000010u);
}

}  // namespace
