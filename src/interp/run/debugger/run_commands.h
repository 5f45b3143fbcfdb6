// The commands that start, stop and step a macro, from the IDE's menus or from a macro itself.
//
// They arrive while a run pumps messages, that is, from inside the run. A command that needs a
// fresh start therefore only stops the run, and is posted again once the run has left the stack.
#pragma once

#include "interp/run/calls/macro_request.h"
#include "interp/run/run_state.h"

enum class RunCommand {
    Go = 31001,
    StartAtLabel = 31002,
    Stop = 31003,
    Continue = 31004,
    SingleStep = 31005,
    Trace = 31006,
    WatchWindow = 31007,
    StepOut = 31008,
    RunToCursor = 31009,
    StepOver = 31010,
    SetNextStatement = 31011,
    ExecuteLine = 31012,
    PlotSelection = 31013,
    HelpOnSelection = 31014,
    Profiler = 31015,
    EvaluateSelection = 31016,
    DisableStop = 31017,
    FindBlockStart = 31019,
    ToggleBreakpoint = 31020,
};

// Posted to the main window, which hands wParam and lParam to DispatchRunCommand.
constexpr UINT WM_RUN_COMMAND = WM_USER + 103;

// The lParam with which Go starts the queued macro instead of the active editor's text.
constexpr LPARAM QUEUED_MACRO_START = 0x7777;

// Returns when a run that it has started has ended. Other ids than those above do nothing.
void DispatchRunCommand(RunCommand command, LPARAM lParam = 0);

// Without a name or a text, the request means the active editor's text.
void QueueMacroStart(MacroRequest request);

// Stops the run and has the command carried out when the run is gone.
void RestartWith(RunCommand command, LPARAM lParam = 0);

// The run flags that this leaves, by which a command string knows not to revive the run.
constexpr Flags<Run> kStoppedForRestart = Run::CommandString | Run::Tracing;

inline bool IsPausedInText() {
    return g_Run.flags.Has(Run::Running | Run::Pause) && !g_Run.flags.Has(Run::PausedAtEnd);
}

// Exists while a run or a command string is on the stack, even one that has been stopped.
class RunActivity {
public:
    RunActivity() { ++count_; }
    RunActivity(const RunActivity&) = delete;
    RunActivity& operator=(const RunActivity&) = delete;
    ~RunActivity();

    static bool Any() { return count_ > 0; }

    // For when a fault has dropped them all.
    static void Reset() { count_ = 0; }

private:
    static inline int count_ = 0;
};
