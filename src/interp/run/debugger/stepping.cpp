#include "interp/run/debugger/stepping.h"

#include <cstring>

#include "base/scoped.h"
#include "interp/run/debugger/break_condition.h"
#include "interp/run/pump.h"
#include "platform/config/config_flags.h"

namespace {

constexpr int kMessagesPerPoll = 1000;
constexpr DWORD kPollMs = 10;

bool g_NextStatementSet = false;

void ReachStepTarget() {
    g_Run.flags.Set(Run::Tracing);
    g_Run.stepMode = StepMode::None;
    g_StepArmed = true;
}

// A step over a line that has turned out to call something becomes a step out of that call.
void LeaveCallSteppedOver(const MacroContext& context) {
    if (g_Run.stepMode != StepMode::Over || context.CallDepth() <= g_Run.stepTarget) return;
    g_Run.stepMode = StepMode::OutOfCall;
    g_Run.flags.Clear(Run::Tracing);
}

// A line's indentation and its comment belong to it too.
bool IsAtCursor(const MacroContext& context) {
    if (g_Run.stepMode != StepMode::ToCursor || !g_Run.editor.Get()) return false;
    const MacroText& text = *context.text;
    Cursor first = context.lineStart;
    while (first > text.Begin() && IsBlank(first[-1])) --first;
    Cursor last = AfterBlanks(context.readPos);
    if (*last == ';') last += std::strcspn(last, "\r\n");
    return g_Run.stepTarget >= text.OffsetOf(first) && g_Run.stepTarget <= text.OffsetOf(last);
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

bool ResumesByItself() {
    return !g_Host->IsIde() &&
           (!g_ConfigFlags.Has(Config::ResumeOnlyOnF5) || g_Host->IsKeyDown(VK_F5));
}

}  // namespace

bool DebugLine(MacroContext& context) {
    LeaveCallSteppedOver(context);
    TestBreakCondition(context);
    if (IsAtCursor(context)) ReachStepTarget();

    const bool armed = std::exchange(g_StepArmed, true);
    if (SourceEditor* editor = g_Run.editor.Get()) {
        if (g_Run.flags.Has(Run::Tracing) && armed) g_Run.flags.Set(Run::Pause);
        if (g_Run.flags.Has(Run::Pause)) {
            if (g_Run.stepMode == StepMode::Over) g_Run.stepMode = StepMode::None;
            ShowHaltedLine(*editor, context.lineOffset);
        } else if (g_TraceMode == TraceMode::Follow) {
            FollowLine(*editor, context.lineOffset);
        }
    }
    return WaitWhilePaused();
}

bool WaitWhilePaused() {
    const auto isAlive = [] { return g_Run.flags.Any(Run::Running | Run::ChangingMacro); };
    if (!g_Run.flags.Has(Run::Pause)) return isAlive();

    g_NextStatementSet = false;
    g_Host->UpdateEditStatus();
    while (g_Run.flags.Has(Run::Pause) && isAlive() && !g_NextStatementSet) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ResumesByItself() ? 0 : kPollMs, QS_ALLINPUT);
        PumpRunMessages(kMessagesPerPoll);
        if (ResumesByItself()) g_Run.flags.Clear(Run::Pause);
    }
    if (!g_Run.flags.Has(Run::Pause)) g_Host->UpdateEditStatus();
    return !std::exchange(g_NextStatementSet, false) && isAlive();
}

void CheckStepTarget(StepMode mode, const MacroContext& context) {
    if (g_Run.stepMode != mode || context.flags.Has(ContextFlag::ThreadCopy)) return;
    const int level = mode == StepMode::OutOfCall ? context.CallDepth() : context.loopLevel;
    if (level == g_Run.stepTarget && g_Run.IsMacroRunning()) ReachStepTarget();
}

void SetNextStatement(MacroContext& context, int offset) {
    const MacroText& text = *context.text;
    context.readPos = text.Begin() + std::clamp(offset, 0, text.OffsetOf(text.End()));
    g_Run.flags.Clear(Run::PausedAtEnd);
    g_NextStatementSet = true;
}

SourceEditor* ShowRunningMacro() {
    if (!g_Run.editor.Get() && g_MacroContext && !g_MacroContext->text->Name().empty()) {
        g_Run.editor = g_Host->OpenEditor(g_MacroContext->text->Path());
    }
    SourceEditor* editor = g_Run.editor.Get();
    if (editor) editor->Activate(false);
    return editor;
}

void StepAcrossMacro::EnterCallee() {
    g_Run.stepMode = StepMode::None;
    g_Run.flags.Set(Run::Tracing, tracing_ && mode_ != StepMode::Over && ShowRunningMacro());
}

StepAcrossMacro::~StepAcrossMacro() {
    if (!g_Run.flags.Any(Run::Running | Run::ChangingMacro)) return;
    const bool steppedOut =
        g_Run.stepMode == StepMode::OutOfCall || g_Run.stepMode == StepMode::Over;
    if (steppedOut || tracing_) g_Run.flags.Set(Run::Tracing);
    g_Run.stepMode = mode_;
    g_Run.stepTarget = target_;
    if (g_Run.flags.Has(Run::Tracing)) ShowRunningMacro();
}
