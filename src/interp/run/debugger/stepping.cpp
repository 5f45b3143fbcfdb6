#include "interp/run/debugger/stepping.h"

#include <cstring>

#include "base/scoped.h"
#include "interp/run/calls/calls.h"
#include "interp/run/debugger/break_condition.h"
#include "interp/run/lifecycle.h"
#include "interp/run/pump.h"
#include "platform/config/config_flags.h"

namespace {

constexpr int kMessagesPerPoll = 1000;
constexpr DWORD kPollMs = 10;

void ReachStepTarget(RunState& run) {
    run.flags.Set(Run::Tracing);
    run.stepMode = StepMode::None;
    run.stepArmed = true;
}

// A step over a line that has turned out to call something runs the call without halting. Its
// return to the line asks for a halt again (see CheckStepTarget), which the next line makes,
// unless the line calls once more.
void RunCallSteppedOver(const MacroContext& context) {
    RunState& run = *context.run;
    if (run.stepMode == StepMode::Over && context.CallDepth() > run.stepTarget) {
        run.flags.Clear(Run::Tracing);
    }
}

// The Function line that a call has just gone to belongs to the call, so a step into it halts at
// the body's first line, as it does when the call has searched for the function.
bool EntersCall(const MacroContext& context) {
    if (context.CallDepth() == 0) return false;
    const Label& label = (*context.labels)[context.calls.back().label];
    return label.isFunction && label.position == context.place.lineStart;
}

// A line's indentation and its comment belong to it too.
bool IsAtCursor(const MacroContext& context) {
    const RunState& run = *context.run;
    if (run.stepMode != StepMode::ToCursor || !run.editor.Get()) return false;
    const MacroText& text = *context.text;
    Cursor first = context.place.lineStart;
    while (first > text.Begin() && IsBlank(first[-1])) --first;
    Cursor last = AfterBlanks(context.readPos);
    if (*last == ';') last += std::strcspn(last, "\r\n");
    return run.stepTarget >= text.OffsetOf(first) && run.stepTarget <= text.OffsetOf(last);
}

void ShowHaltedLine(SourceEditor& editor, int offset) {
    editor.ScrollToLine(editor.LineOfOffset(offset) + 1);
    editor.Select({offset, offset});
    editor.Activate(true);
}

// Without the focus an editor shows no caret, so it gets a selection.
void FollowLine(SourceEditor& editor, int offset) {
    editor.Select({offset, editor.HasFocus() ? offset : offset + 1});
    g_Host->UpdateEditStatus();
    PumpRunMessages(kMessagesPerPoll);
}

// The physical line that ends at a read position.
Cursor StartOfLineBefore(const MacroText& text, Cursor end) {
    Cursor start = end;
    if (start > text.Begin() && start[-1] == '\n') --start;
    if (start > text.Begin() && start[-1] == '\r') --start;
    while (start > text.Begin() && start[-1] != '\n' && start[-1] != '\r') --start;
    return start;
}

// Whether a position lies among the lines of the function that a call level runs: from its
// Function line to the next one that the run knows, and short of the line that made the call.
// The lines of a GoSub are not told apart from their caller's.
bool LiesInCall(MacroContext& context, int level, Cursor position) {
    LabelTable& labels = *context.labels;
    const CallRecord& call = context.calls[level];
    const Cursor first = labels[call.label].position;
    if (!labels[call.label].isFunction || !first) return true;

    Cursor end = context.text->End();
    for (LabelId id = 1; id <= labels.Count(); ++id) {
        const Cursor other = labels[id].position;
        if (labels[id].isFunction && other > first) end = std::min(end, other);
    }
    if (context.text->Contains(call.returnPosition)) {
        const Cursor caller = StartOfLineBefore(*context.text, call.returnPosition);
        if (caller > first) end = std::min(end, caller);
    }
    return position >= first && position < end;
}

// Closes the calls that the position lies outside of. The levels left keep the loops they had.
void LeaveCallsFor(MacroContext& context, Cursor position) {
    int kept = context.CallDepth();
    while (kept > 0 && !LiesInCall(context, kept, position)) --kept;
    if (kept == context.CallDepth()) return;
    GiveBackWhatWaitingLinesSetAside(context, kept);
    while (context.CallDepth() > kept) context.loopLevel = AbandonCall(context).loopLevel;
    context.skipState = {};
    context.nextStatement = position;
}

bool ResumesByItself() {
    return !g_Host->IsIde() &&
           (!g_ConfigFlags.Has(Config::ResumeOnlyOnF5) || g_Host->IsKeyDown(VK_F5));
}

}  // namespace

bool DebugLine(MacroContext& context) {
    RunState& run = *context.run;
    RunCallSteppedOver(context);
    TestBreakCondition(context);
    if (IsAtCursor(context)) ReachStepTarget(run);

    const bool armed = std::exchange(run.stepArmed, true);
    if (SourceEditor* editor = run.editor.Get()) {
        if (run.flags.Has(Run::Tracing) && armed && !EntersCall(context)) {
            run.flags.Set(Run::Pause);
        }
        if (run.flags.Has(Run::Pause)) {
            if (run.stepMode == StepMode::Over) run.stepMode = StepMode::None;
            ShowHaltedLine(*editor, context.place.lineOffset);
        } else if (run.traceMode == TraceMode::Follow) {
            FollowLine(*editor, context.place.lineOffset);
        }
    }
    return WaitWhilePaused(run);
}

bool WaitWhilePaused(RunState& run) {
    const auto isAlive = [&run] { return run.flags.Any(Run::Running | Run::ChangingMacro); };
    if (!run.flags.Has(Run::Pause)) return isAlive();

    run.nextStatementSet = false;
    g_Host->UpdateEditStatus();
    while (run.flags.Has(Run::Pause) && isAlive() && !run.nextStatementSet) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ResumesByItself() ? 0 : kPollMs, QS_ALLINPUT);
        PumpRunMessages(kMessagesPerPoll);
        if (ResumesByItself()) run.flags.Clear(Run::Pause);
    }
    if (!run.flags.Has(Run::Pause)) g_Host->UpdateEditStatus();
    return !std::exchange(run.nextStatementSet, false) && isAlive();
}

void CheckStepTarget(StepMode mode, const MacroContext& context) {
    RunState& run = *context.run;
    const bool backInLine = mode == StepMode::OutOfCall && run.stepMode == StepMode::Over;
    if ((run.stepMode != mode && !backInLine) || context.flags.Has(ContextFlag::ThreadCopy)) return;
    const int level = mode == StepMode::OutOfCall ? context.CallDepth() : context.loopLevel;
    if (level != run.stepTarget || !run.IsMacroRunning()) return;
    if (backInLine) {
        run.flags.Set(Run::Tracing);
    } else {
        ReachStepTarget(run);
    }
}

void SetNextStatement(MacroContext& context, int offset) {
    const MacroText& text = *context.text;
    context.readPos = text.Begin() + std::clamp(offset, 0, text.OffsetOf(text.End()));
    LeaveCallsFor(context, context.readPos);
    context.run->flags.Clear(Run::PausedAtEnd);
    context.run->nextStatementSet = true;
}

SourceEditor* ShowRunningMacro() {
    MacroContext* const context = g_Run.currentMacro;
    if (!g_Run.editor.Get() && context && !context->text->Name().empty()) {
        context->editor = g_Host->OpenEditor(context->text->Path());
        MakeCurrent(*context);
    }
    SourceEditor* editor = g_Run.editor.Get();
    if (editor) editor->Activate(false);
    return editor;
}

StepAcrossMacro::StepAcrossMacro(RunState& run)
    : run_(run),
      mode_(run.stepMode),
      target_(run.stepTarget),
      tracing_(run.flags.Has(Run::Tracing)) {}

void StepAcrossMacro::EnterCallee() {
    run_.stepMode = StepMode::None;
    run_.flags.Set(Run::Tracing, tracing_ && mode_ != StepMode::Over && ShowRunningMacro());
}

StepAcrossMacro::~StepAcrossMacro() {
    if (!run_.flags.Any(Run::Running | Run::ChangingMacro)) return;
    const bool steppedOut = run_.stepMode == StepMode::OutOfCall || run_.stepMode == StepMode::Over;
    if (steppedOut || tracing_) run_.flags.Set(Run::Tracing);
    run_.stepMode = mode_;
    run_.stepTarget = target_;
    if (run_.flags.Has(Run::Tracing)) ShowRunningMacro();
}
