// Pauses a run before a line, shows that line, and lets the run go on by steps.
//
// Every step ends the same way: when the run has reached what it was heading for, tracing is
// switched on, and a traced run pauses before its next line.
#pragma once

#include "interp/run/context.h"
#include "interp/run/run_state.h"

// Whether DebugLine has anything to do. The main loop asks before every line.
inline bool DebuggerWantsLine() {
    return g_Run.flags.Any(Run::Pause | Run::Tracing) || !g_Run.breakCondition.empty() ||
           g_Run.stepMode == StepMode::ToCursor || g_Run.traceMode == TraceMode::Follow;
}

// Tests the break condition and the step target for the line that has just been read, and waits if
// the run is to pause. False if the line is not to be executed after all.
bool DebugLine(MacroContext& context);

// False if the run was stopped or moved to another line meanwhile.
bool WaitWhilePaused(RunState& run);

// A call has returned or a loop has ended: pauses if a step of this mode was heading there.
void CheckStepTarget(StepMode mode, const MacroContext& context);

// Makes a paused run continue at this offset of its text, once it is let go.
void SetNextStatement(MacroContext& context, int offset);

// The editor of the running macro, which is opened if need be. Null if there can be none.
SourceEditor* ShowRunningMacro();

// Lives as long as a called macro runs. A single step follows the call; any other step belongs to
// the caller and waits for it.
class StepAcrossMacro {
public:
    explicit StepAcrossMacro(RunState& run);
    StepAcrossMacro(const StepAcrossMacro&) = delete;
    StepAcrossMacro& operator=(const StepAcrossMacro&) = delete;
    ~StepAcrossMacro();

    void EnterCallee();

private:
    RunState& run_;
    const StepMode mode_;
    const int target_;
    const bool tracing_;
};
