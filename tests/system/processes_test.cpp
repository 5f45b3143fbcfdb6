/*
 * Tests Exec and GetProcessID against real processes. The fixture copies the waiting program under
 * a name of its own and makes its folder the current one, where the program leaves "shown". Check
 * puts the same variables before each macro; `waiting` passes on an event's name, so that the
 * program stays until Dismiss sets the event. CheckWithMessage acts from a timer while the macro
 * waits.
 */
#include "interp/run/run_state.h"
#include "system/system_fixture.h"

namespace {

// The waiting program goes by a name that no other test uses, and waits until Dismiss.
class Processes : public SystemTest {
protected:
    Processes() {
        std::filesystem::copy_file(WAITING_PROGRAM, folder.Path(name + ".exe"));
        std::filesystem::current_path(folder.Path());
    }
    // The order matters: the event lets the programs go, the loop waits until none is found by
    // name, and then the current folder is left. Windows does not remove a running program's file
    // or a process's current folder.
    ~Processes() override {
        Dismiss();
        Check(R"(Loop
    If GetProcessID(name) = 0
        BreakLoop
    EndIf
EndLoop)");
        std::filesystem::current_path(startFolder_);
    }

    static void Dismiss() { SetEvent(dismissed.Get()); }
    static void StopRun() { g_Run.Stop(); }

    void Check(const std::string& source) {
        ExpectClean(Let("self", GetCurrentProcessId()) + "name = \"" + name + R"("
path = folder + name + ".exe"
quick = """" + path + """ 0"
waiting = quick + " " + name
)" + source);
    }

    // The action comes from the message queue, as soon as the program has started.
    template <void (*kAction)()>
    void CheckWithMessage(const std::string& source) {
        // A timer without a window has its callback called from DispatchMessage, so the action
        // comes only if messages are handled. A plain callback cannot capture, hence the template
        // parameter.
        const UINT_PTR timer = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR, DWORD) {
            if (std::filesystem::exists("shown")) kAction();
        });
        Check(source);
        KillTimer(nullptr, timer);
    }

    // The event is shared by the tests and, being manual-reset, stays set after the Dismiss of the
    // test before.
    void SetUp() override { ResetEvent(dismissed.Get()); }

    static inline const std::string name = "Waiter" + std::to_string(GetCurrentProcessId()) + "x";
    static inline const KernelHandle dismissed{CreateEventA(nullptr, TRUE, FALSE, name.c_str())};

private:
    // Taken before the constructor's body changes the current folder.
    const std::filesystem::path startFolder_ = std::filesystem::current_path();
};

TEST_F(Processes, ExecPassesTheShowStateAndTheFolder) {
    std::filesystem::create_directory("sub");
    const std::pair<std::string, int> cases[] = {{"-1", SW_SHOWNORMAL},
                                                 {"-0x10", SW_HIDE},
                                                 {"-0x100", SW_SHOW},
                                                 {"-0x4007", SW_SHOWMINNOACTIVE}};
    for (const auto& [show, state] : cases) {
        Check("Assert Exec(quick, " + show + ", folder + \"sub\") <> 0 and !ProcessStatus = 0");
        EXPECT_EQ(folder.Read("sub/shown"), std::to_string(state)) << show;
    }
    EXPECT_FALSE(folder.Has("shown"));

    // This call does not wait for the program, so its file may come later and is polled for.
    Check("Assert Exec(quick, 0x4003) = 0 and !Result[1] = 0");
    EXPECT_TRUE(Eventually([&] { return folder.Read("shown") == "3"; }));
}

TEST_F(Processes, ExecReportsWhatItHasStarted) {
    Check(R"(
handle = Exec(waiting)
id = !Result[1]
Assert !Result[0] = handle and !Result[2] <> 0 and !Result[3] <> 0
Assert !ProcessStatus = 1 and !ProcessStatus[1] = handle and GetProcessID(name) = id
Assert Exec(folder + "missing.exe", -1) = 0 and !Result[1] = 0 and !ProcessStatus = 0
Assert !ProcessStatus[handle] = 1 and !ProcessStatus[123456] = 0)");
}

// 259 is STILL_ACTIVE, which GetExitCodeProcess also gives for a running process, so the code
// alone cannot tell that this one has ended.
TEST_F(Processes, TheExitCodeOfStillActiveEndsAWaitToo) {
    Check(R"(Assert Exec("""" + path + """ 259", -1) <> 0 and !ProcessStatus = 0)");
}

TEST_F(Processes, MessagesAreHandledDuringAWait) {
    CheckWithMessage<Dismiss>("Assert Exec(waiting, -1) <> 0 and !ProcessStatus = 0");
    // The program gives up by itself after 60 seconds with the same exit code 0, so only the event
    // shows that Dismiss was called.
    EXPECT_EQ(WaitForSingleObject(dismissed.Get(), 0), WAIT_OBJECT_0);
}

TEST_F(Processes, StoppingTheRunEndsAWait) {
    // If the run went on after the wait, Assert 0 would fail. The next macro finds the program
    // still running.
    CheckWithMessage<StopRun>("x = Exec(waiting, -1)\nAssert 0");
    Check("Assert !ProcessStatus = 1");
}

// Two programs run under one name and may be found in either order, so the test works with `first`
// and the sum: the other one is a + b - first.
TEST_F(Processes, AreFoundByName) {
    Check(R"(
a = GetProcessID(waiting, 2)
Assert a <> 0 and !Result[0] = self and !ProcessStatus[!Result[1]] = 1
b = GetProcessID(waiting, 2)
first = GetProcessID(name)
Assert !Result[0] = self and !StrResult = name + ".exe"
Assert first + GetProcessID(name + ".EXE", 0, 1) = a + b and GetProcessID(name, 0, 2) = 0

stem = name[0:Len(name) - 2]
Assert GetProcessID(stem) = 0 and GetProcessID(name + ".ex") = 0
Assert GetProcessID(stem, -1) = first and GetProcessID(stem, 0x10) = first
Assert GetProcessID(stem, -2) = a + b - first and GetProcessID(stem, -3) = 0

Assert GetProcessID(path) = first and GetProcessID("C:/other/" + name + ".exe") = 0
Assert GetProcessID("C:/other/" + name, 0x20) = first and !StrResult = name + ".exe"
Assert GetProcessID("", 0xC3, b) = b and !StrResult .= path
Assert !Result[4] = 64 and !Result[5] = 64
Assert GetProcessID("", 3, b) = b and !StrResult = name + ".exe" and !Result[4] = 0
Assert GetProcessID(folder + "missing.exe", 2) = 0)");
}

TEST_F(Processes, CanBeStartedSuspended) {
    Check("Assert GetProcessID(quick, 0x202) <> 0");
    // ResumeThread answers the suspend count from before the call, so 1 means that the thread was
    // suspended once.
    EXPECT_EQ(ResumeThread(LongToHandle(g_Run.cells.results[2])), 1u);
    EXPECT_TRUE(Eventually([&] { return folder.Has("shown"); }));
}

TEST_F(Processes, AreFoundByWindow) {
    const UniqueHandle<HWND, DestroyWindow> window(CreateWindowExA(
        0, "Static", name.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
    Check(Let("window", window.Get()) + R"(
Assert GetProcessID("") = self and !StrResult = !AppPath + "test_system.exe"
Assert GetProcessID(name, 1) = self and !StrResult = "test_system.exe"
Assert GetProcessID("", 0x101, window) = self and GetProcessID(name + "?", 1) = 0)");
}

}  // namespace
