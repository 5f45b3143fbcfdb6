/*
 * Carries out the commands that start, stop, step and trace a macro, with g_Run as the state they
 * share. A command that needs a fresh start while something is still on the stack goes through
 * RestartWith, which keeps it in g_DeferredCommand and stops the run. In the IDE the last
 * RunActivity to end posts it back to the main window; elsewhere the loop in Go picks it up.
 * Starts that find their text end in RunAndReport, which settles the step mode first.
 */
#include "interp/run/debugger/run_commands.h"

#include "interp/host_tools.h"
#include "interp/run/calls/nested_run.h"
#include "interp/run/debugger/editor_commands.h"
#include "interp/run/debugger/profiler.h"
#include "interp/run/debugger/stepping.h"
#include "interp/run/error_report.h"
#include "interp/run/lifecycle.h"
#include "interp/run/pump.h"
#include "platform/files/file_doc.h"

namespace {

struct DeferredCommand {
    RunCommand command;
    LPARAM lParam;
};

std::optional<DeferredCommand> g_DeferredCommand;
MacroRequest g_QueuedStart;
std::string g_LastStartLabel;

// Quodrex has no window to post to. Its one dispatch looks for the command itself.
void PostDeferredCommand() {
    if (!g_DeferredCommand || RunActivity::Any() || !g_Host->IsIde()) return;
    // The slot is emptied before posting, or a later RunActivity would post the same command
    // again.
    const DeferredCommand deferred = *std::exchange(g_DeferredCommand, {});
    PostMessageA(g_Host->MainWindow(), WM_RUN_COMMAND, static_cast<WPARAM>(deferred.command),
                 deferred.lParam);
}

bool IsBusy() { return g_Run.IsMacroRunning() || RunActivity::Any(); }

bool WaitsForMacroThread() {
    return g_Run.currentMacro && g_Run.currentMacro->flags.Has(ContextFlag::OnlyStopInterrupts);
}

// The target is a call depth for Over and OutOfCall, a loop level for OutOfLoop and a text offset
// for ToCursor. A caller that wants Tracing sets it afterwards, since it is cleared here.
void Resume(StepMode mode, int target) {
    g_Run.stepMode = mode;
    g_Run.stepTarget = target;
    g_Run.flags.Clear(Run::Pause | Run::Tracing);
}

// At the end of the text, this runs what a command string has jumped to meanwhile.
void Continue() {
    if (g_Run.flags.Has(Run::Running | Run::Pause)) g_Run.flags = Run::Running;
}

void RunAndReport(std::shared_ptr<MacroText> text, std::string_view label) {
    if (g_Run.stepMode == StepMode::StartStepping) {
        g_Run.stepMode = StepMode::None;
        if (!g_Run.editor.Get() && !text->Name().empty())
            g_Run.editor = g_Host->OpenEditor(text->Path());
        g_Run.flags.Set(Run::Tracing);
    } else if (g_Run.stepMode == StepMode::StartToCursor) {
        const SourceEditor* editor = g_Host->ActiveEditor();
        Resume(editor ? StepMode::ToCursor : StepMode::None,
               editor ? editor->GetSelection().start : 0);
    }
    const Error error = RunMacroText(std::move(text), label);
    if (Failed(error)) ReportMacroError(error, ErrorSource::Interactive);
}

// The step mode goes too, or the next start would inherit a StartStepping or StartToCursor that
// was meant for this one.
void CancelStart() {
    g_Run.Stop();
    g_Run.stepMode = StepMode::None;
}

void RunActiveEditor(std::string_view label = {}) {
    SourceEditor* editor = g_Host->ActiveEditor();
    if (!editor) return CancelStart();
    const std::string source = editor->Text();
    const std::string path = editor->Path();
    g_Run.editor = editor;
    editor->AutoSaveMacro(source);
    if (auto text = MacroText::Open(source, path)) return RunAndReport(std::move(text), label);
    CancelStart();
    g_FileFeedback.report(FileProblem::CannotLoad, path);
}

void RunQueuedMacro() {
    constexpr int kMessagesBeforeStart = 2048;
    // Taken out before anything runs, so that a request queued by the macro itself is kept for the
    // next start.
    const MacroRequest request = std::exchange(g_QueuedStart, {});
    PumpRunMessages(kMessagesBeforeStart, RunCommands::Discard);
    if (request.name.empty() && !request.text) return RunActiveEditor(request.label);

    ClearMacroModules();  // The file may have been changed since the last run.
    auto text = LoadRequestedText(request);
    if (!text) return CancelStart();
    g_Run.editor = text->Name().empty() ? nullptr : g_Host->FindEditor(text->Path());
    RunAndReport(std::move(text), request.label);
}

void Go(LPARAM lParam) {
    const bool queued = lParam == QUEUED_MACRO_START;
    if (IsPausedInText() && !queued) return Continue();
    if (WaitsForMacroThread()) return;
    if (IsBusy()) return RestartWith(RunCommand::Go, lParam);
    if (!queued) return RunActiveEditor();
    // Outside the IDE, a restart asked for during the run is still in the slot and brings another
    // pass. In the IDE it has been posted by then, and the loop ends.
    do {
        g_DeferredCommand.reset();
        RunQueuedMacro();
    } while (g_DeferredCommand);
}

void StartAtLabel() {
    if (WaitsForMacroThread() || !g_HostTools.promptStartLabel) return;
    std::string label = g_LastStartLabel;
    StepMode mode = StepMode::None;
    if (!g_HostTools.promptStartLabel(label, mode)) return;
    g_LastStartLabel = label;
    g_Run.stepMode = mode;
    QueueMacroStart({.label = label});
    RestartWith(RunCommand::Go, QUEUED_MACRO_START);
}

void Stop() {
    g_DeferredCommand.reset();
    g_Run.Stop();
}

bool IsInText() {
    return g_Run.IsMacroRunning() && !g_Run.flags.Has(Run::PausedAtEnd) && g_Run.currentMacro;
}

void Step(RunCommand command) {
    const bool over = command == RunCommand::StepOver;
    if (IsInText()) {
        // Stepping over needs a halted line to start from, whereas a single step also halts a
        // macro that is running freely.
        if (over && !IsPausedInText()) return;
        // Stepping over at depth 2 sets target 2: if the line calls to depth 3, RunCallSteppedOver
        // drops Tracing, and CheckStepTarget sets it again when the call returns to depth 2.
        Resume(over ? StepMode::Over : StepMode::None, g_Run.currentMacro->CallDepth());
        g_Run.flags.Set(Run::Tracing);
        g_Run.stepArmed = true;
        ShowRunningMacro();
    } else if (IsBusy()) {
        RestartWith(command);
    } else {
        Resume(over ? StepMode::Over : StepMode::None, 0);
        g_Run.flags = Run::Tracing;
        RunActiveEditor();
    }
}

void StepOut() {
    if (!IsPausedInText()) return;
    const MacroContext& context = *g_Run.currentMacro;
    // A loop entered since the call raises the level above the one the call noted: with 1 noted
    // and 2 now, the target is 1, the level outside that loop.
    if (context.loopLevel > context.calls.back().loopLevel) {
        Resume(StepMode::OutOfLoop, context.loopLevel - 1);
    } else {
        // At depth 0 the target is -1, which no return reaches. If another macro called this one,
        // StepAcrossMacro finds the mode still pending and traces the caller.
        Resume(StepMode::OutOfCall, context.CallDepth() - 1);
    }
}

void RunToCursor() {
    if (IsInText()) {
        if (const SourceEditor* editor = ShowRunningMacro()) {
            Resume(StepMode::ToCursor, editor->GetSelection().start);
        }
    } else if (IsBusy()) {
        RestartWith(RunCommand::RunToCursor);
    } else {
        g_Run.stepMode = StepMode::StartToCursor;
        RunActiveEditor();
    }
}

void ToggleTrace() {
    const TraceMode marking =
        g_Run.stopDisabled ? TraceMode::MarkSkippedLines : TraceMode::MarkLines;
    const TraceMode on = g_Run.profilerOn ? marking : TraceMode::Follow;
    g_Run.traceMode = g_Run.traceMode == TraceMode::Off ? on : TraceMode::Off;
}

void ToggleProfiler() {
    StartProfilerClock(g_Run);
    g_Run.profilerOn = !g_Run.profilerOn;
}

}  // namespace

void DispatchRunCommand(RunCommand command, LPARAM lParam) {
    switch (command) {
        case RunCommand::Go: return Go(lParam);
        case RunCommand::StartAtLabel: return StartAtLabel();
        case RunCommand::Stop: return Stop();
        case RunCommand::SingleStep:
        case RunCommand::StepOver: return Step(command);
        case RunCommand::StepOut: return StepOut();
        case RunCommand::RunToCursor: return RunToCursor();
        case RunCommand::Trace: return ToggleTrace();
        case RunCommand::DisableStop: g_Run.stopDisabled = !g_Run.stopDisabled; return;
        case RunCommand::Profiler: return ToggleProfiler();
        case RunCommand::Continue: return Continue();
        case RunCommand::WatchWindow:
            if (g_HostTools.showWatchWindow) g_HostTools.showWatchWindow({});
            return;
        default:
            if (SourceEditor* editor = g_Host->ActiveEditor())
                DispatchEditorCommand(command, *editor);
    }
}

void QueueMacroStart(MacroRequest request) { g_QueuedStart = std::move(request); }

void RestartWith(RunCommand command, LPARAM lParam) {
    g_DeferredCommand = {command, lParam};
    // Neither value contains Running, so the run ends. The slot is filled beforehand because, with
    // nothing on the stack, the IDE gets the command at once.
    g_Run.flags = RunActivity::Any() ? kStoppedForRestart : Flags<Run>();
    PostDeferredCommand();
}

// With two activities nested, the inner one takes the count from 2 to 1 and posts nothing; the
// outer one posts.
RunActivity::~RunActivity() {
    --count_;
    PostDeferredCommand();
}
