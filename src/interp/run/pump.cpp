#include "interp/run/pump.h"

#include "interp/hooks.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/calls/macro_threads.h"
#include "interp/run/debugger/run_commands.h"
#include "interp/run/error_report.h"
#include "interp/values/variable.h"

namespace {

// The main window's timer of this id does nothing but end one round of pumping.
constexpr WPARAM kEndPumpingTimer = 1961;

enum class Verdict { Dispatch, Discard, StopAndRepost };

bool HasOption(ContextFlag option) {
    return g_Run.currentMacro && g_Run.currentMacro->flags.Has(option);
}

void PostAgain(const MSG& message) {
    if (message.message == WM_QUIT) return PostQuitMessage(static_cast<int>(message.wParam));
    PostMessageA(message.hwnd, message.message, message.wParam, message.lParam);
}

bool IsToMainWindow(const MSG& message, UINT kind) {
    return message.message == kind && message.hwnd == g_Host->MainWindow();
}

// A command that needs the run gone must wait in the queue until the run has unwound.
Verdict JudgeCommand(const MSG& message, RunCommands commands) {
    if (message.message != WM_COMMAND && message.message != WM_RUN_COMMAND)
        return Verdict::Dispatch;
    if (!g_Host->IsCommandWindow(message.hwnd)) return Verdict::Dispatch;

    const RunCommand id{LOWORD(message.wParam)};
    const bool interrupts = id <= RunCommand::SingleStep &&
                            (id >= RunCommand::Go || HasOption(ContextFlag::CommandsInterrupt));
    const bool stepsOverNothing =
        id == RunCommand::StepOver && g_Run.currentMacro && !g_Run.IsMacroRunning();
    if (!interrupts && !stepsOverNothing) return Verdict::Dispatch;
    if (commands == RunCommands::Discard || !g_Run.currentMacro ||
        (HasOption(ContextFlag::OnlyStopInterrupts) && id != RunCommand::Stop)) {
        return Verdict::Discard;
    }
    if (message.lParam == QUEUED_MACRO_START) return Verdict::StopAndRepost;

    // A menu posts its commands, and those that go on from a pause need the run as it is.
    const bool resumes =
        id == RunCommand::Go || id == RunCommand::Continue || id == RunCommand::SingleStep;
    constexpr LPARAM kLeavesRunAlone = 0x05;
    return (resumes && IsPausedInText()) || (message.lParam & kLeavesRunAlone)
               ? Verdict::Dispatch
               : Verdict::StopAndRepost;
}

bool IsStoppingEsc(const MSG& message) {
    return message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
           HasOption(ContextFlag::EscStops) && !g_Host->IsKeyDown(VK_SHIFT) &&
           !g_Host->IsKeyDown(VK_CONTROL) && !g_Host->IsKeyDown(VK_MENU);
}

// False if the message ends the run.
bool HandleMessage(MSG& message, RunCommands commands) {
    if (IsToMainWindow(message, WM_CLOSE)) return false;
    const bool quits = message.message == WM_QUIT || !g_Host->MainWindow();
    const Verdict verdict = quits ? Verdict::StopAndRepost : JudgeCommand(message, commands);
    if (verdict == Verdict::Discard) return true;
    if (verdict == Verdict::StopAndRepost) {
        PostAgain(message);
        if (quits) PostQuitMessage(0);
        return false;
    }
    if (IsStoppingEsc(message)) g_Run.Stop();
    DispatchAppMessage(message);
    SettleShownError();
    return true;
}

// A dialog, a DDE or RPC client or a command string may write into texts while messages are
// taken from the queue (see ForgetTextLengths).
struct TextsMayChange {
    TextsMayChange() = default;
    TextsMayChange(const TextsMayChange&) = delete;
    TextsMayChange& operator=(const TextsMayChange&) = delete;
    ~TextsMayChange() { ForgetTextLengths(); }
};

}  // namespace

bool PumpRunMessages(int count, RunCommands commands) {
    if (MacroThreadContext()) return !IsMacroThreadStopping();
    const TextsMayChange afterwards;
    g_Run.mainEval.pool.FreeIdleLargeBlocks();
    for (int done = 0; count == kAllMessages || done < count; ++done) {
        g_QueuedCommand.RunPending();
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) break;
        if (IsToMainWindow(message, WM_TIMER) && message.wParam == kEndPumpingTimer) {
            KillTimer(message.hwnd, kEndPumpingTimer);
            break;
        }
        if (!HandleMessage(message, commands)) {
            g_Run.Stop();
            return false;
        }
    }
    return true;
}

StopCheck::StopCheck() : inRun_(!MacroThreadContext() && g_Run.IsMacroRunning()) {}

bool StopCheck::KeepGoing(int count) const {
    return PumpRunMessages(count) && (!inRun_ || g_Run.IsMacroRunning());
}

::KeepGoing StopCheck::NowAndThen() const {
    constexpr DWORD kMillisecondsBetweenPumps = 100;
    return [check = *this, lastPump = GetTickCount(), stopped = false]() mutable {
        if (stopped || GetTickCount() - lastPump < kMillisecondsBetweenPumps) return !stopped;
        stopped = !check.KeepGoing(kAllMessages);
        lastPump = GetTickCount();
        return !stopped;
    };
}

bool PumpPendingMessages(int count) {
    const TextsMayChange afterwards;
    MSG message;
    for (int done = 0; count <= kAllMessages || done < count; ++done) {
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) break;
        if (message.message == WM_QUIT || IsToMainWindow(message, WM_CLOSE)) {
            PostAgain(message);
            return false;
        }
        DispatchAppMessage(message);
    }
    return true;
}

void DispatchAppMessage(MSG& message) {
    const TextsMayChange afterwards;
    if (message.message == WM_POWERBROADCAST) NotePowerEvent(message.wParam);
    if (g_Host->PreTranslateMessage(message)) return;
    if (g_Hooks.filterDialogMessage && g_Hooks.filterDialogMessage(message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void NotePowerEvent(WPARAM event) {
    constexpr WPARAM kHighestPowerEvent = 30;
    g_PowerEvents |= 1u << std::min(event, kHighestPowerEvent);
}
