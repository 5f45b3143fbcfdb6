// Executes a text as a statement line: in place, or on a macro thread so that it can be timed out.

#include "base/scoped.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/parse/statement.h"
#include "interp/run/calls/calls.h"
#include "interp/run/calls/macro_threads.h"
#include "interp/run/calls/nested_run.h"
#include "interp/run/calls/silent_errors.h"
#include "interp/run/pump.h"
#include "interp/run/skipping.h"
#include "interp/run/source/line_reader.h"
#include "interp/run/status_cells.h"

namespace {

constexpr int kMaxNestedTexts = 65;

constexpr double kDoNotWait = -2;
constexpr double kDefaultTimeout = 60;

enum class Execute : uint32_t {
    KeepDisplayError = 0x4,
    Hidden = 0x100,
    WaitWithoutMessages = 0x1000,
    CaptureDisplay = 0x1000000,
};
DECLARE_FLAGS(Execute);

// Hands the first logical line of a text to `execute`, and what is behind it.
template <typename Executor>
Error WithFirstLine(MacroContext& context, Cursor text, Executor execute) {
    Evaluator& eval = *context.eval;
    if (eval.strExecuteDepth >= kMaxNestedTexts) return Error::OutOfMemory;
    const ScopedValue depth(eval.strExecuteDepth, eval.strExecuteDepth + 1);
    const ScopedValue statementOffset(context.place.statementOffset);
    SourceLine line;
    RETURN_IF_FAILED(ReadSourceLine(text, line));
    return execute(line.text, text);
}

Error CaptureDisplay(Invocation& invocation, Cursor line, Flags<Execute> options) {
    constexpr int kOutput = 4;
    constexpr uint32_t kDisplayBits = 0xFFFFE;
    if (!g_Hooks.execToText) return Error::NotSupported;

    // The lowest bit of the options is the slot's, so the display takes the next in its place.
    const uint32_t displayFlags = (options.Bits() & kDisplayBits) | (options.Bits() >> 1 & 1);
    Error error = Error::None;
    const std::string text =
        g_Hooks.execToText(line, Flags<Display>::FromBits(displayFlags), error);
    const VarRef output = invocation.Variable(kOutput);
    if (!output || Failed(output.MakeBigString(text.size())) || Failed(output.SetText(text))) {
        invocation.Cells().SetStrResult(text);
    }
    return options.Has(Execute::KeepDisplayError) ? error : Error::None;
}

// True if the thread has ended before the time is up or the run is stopped.
bool WaitAndPump(MacroContext& context, const MacroThread& thread, double timeout) {
    constexpr double kPollSeconds = 0.01;
    constexpr int kMessagesPerPoll = 1000;
    context.flags.Set(ContextFlag::OnlyStopInterrupts);
    const ScopeExit done([&] { context.flags.Clear(ContextFlag::OnlyStopInterrupts); });

    const ULONGLONG start = GetTickCount64();
    while (!thread.Wait(kPollSeconds)) {
        if (timeout > 0 && GetTickCount64() - start > timeout * 1000) return false;
        if (!PumpRunMessages(kMessagesPerPoll) || !context.run->IsMacroRunning()) return false;
    }
    return true;
}

Error ExecuteOnThread(MacroContext& context, Cursor line, double timeout, Flags<Execute> options) {
    const int slot = options.Bits() % kMacroThreadSlots;
    const auto previous = MacroThread::InSlot(slot);
    if (previous && !previous->Wait(timeout)) previous->Stop();
    const Error wasBusy = previous ? Error::Timeout : Error::None;
    if (*line == '\0') return wasBusy;

    const auto thread = MacroThread::Start(slot, context, line, !options.Has(Execute::Hidden));
    if (!thread) return Error::OutOfMemory;
    const bool blocks = options.Has(Execute::WaitWithoutMessages);
    if (!blocks && timeout == kDoNotWait) return wasBusy;
    if (!(blocks ? thread->Wait(timeout) : WaitAndPump(context, *thread, timeout))) {
        thread->Stop();
        return Error::Timeout;
    }
    if (!Failed(thread->Result())) return blocks ? wasBusy : Error::None;
    context.eval->error.statement = thread->FailedStatement();
    return thread->Result();
}

// A GoTo or GoSub to a label further on, rather than a function call that waits for its label.
bool SearchesJumpTarget(const MacroContext& context) {
    const SkipState& skip = context.skipState;
    if (skip.kind != SkipState::Kind::LabelSearch) return false;
    return !UnboundCall(context) || !(*context.labels)[skip.label].isFunction;
}

// The main loop makes the jump or the macro call that a line asks for once the line is done. A text
// whose errors are caught finds out at once whether it can be made, so that its failure is the
// text's own.
Error ExecuteInPlace(MacroContext& context, Cursor line, Cursor behind, bool catchesErrors) {
    const bool wasSkipping = context.skipState.Active();
    RETURN_IF_FAILED(ExecLine(context, line, nullptr, behind));
    if (!catchesErrors || context.eval->error.IsUnwinding()) return Error::None;
    if (!wasSkipping && SearchesJumpTarget(context)) RETURN_IF_FAILED(FinishLabelSearch(context));
    return PreloadRequestedMacro(context);
}

// StrExecute text [, status [, time-out [, options [, output]]]]
Error StrExecute(Invocation& invocation) {
    MacroContext& context = invocation.context;
    const double timeout =
        invocation.Number(2) < kDoNotWait ? kDefaultTimeout : invocation.Number(2);
    const auto options = invocation.Options<Execute>(3);
    const bool onMacroThread = context.flags.Has(ContextFlag::ThreadCopy);
    const bool catchesErrors = invocation.Variable(1) || invocation[1].writeBack;
    const auto executeLine = [&](Cursor line, Cursor behind) {
        if (options.Has(Execute::CaptureDisplay) && *AfterBlanks(invocation.Text(0)) != ':') {
            return onMacroThread ? Error::NotSupported : CaptureDisplay(invocation, line, options);
        }
        if (timeout == 0 || onMacroThread) {
            return ExecuteInPlace(context, line, behind, catchesErrors);
        }
        return ExecuteOnThread(context, line, timeout, options);
    };
    const auto execute = [&] { return WithFirstLine(context, invocation.Text(0), executeLine); };

    if (!catchesErrors) return execute();
    invocation.SetNumber(1, ErrorStatus(CatchErrors(context, execute)));
    return Error::None;
}

Error TryText(Invocation& invocation, Cursor text) {
    MacroContext& context = invocation.context;
    const bool wasQuiet = context.eval->flags.Has(Interp::Quiet);
    context.eval->flags.Clear(Interp::Quiet);
    const Error error = CatchErrors(context, [&] {
        return WithFirstLine(context, text, [&](Cursor line, Cursor behind) {
            return ExecuteInPlace(context, line, behind, true);
        });
    });
    context.eval->flags.Set(Interp::Quiet, wasQuiet);
    return invocation.Return(static_cast<int>(error));
}

// TryStr(text [, unused])
Error TryStr(Invocation& invocation) { return TryText(invocation, invocation.Text(0)); }

// TryCmd(statement)
Error TryCmd(Invocation& invocation) {
    return TryText(invocation, std::string(invocation.Raw(0)).c_str());
}

constexpr Builtin kStrExecuteBuiltins[] = {
    {Command::StrExecute, StrExecute},
    {Command::TryStr, TryStr},
    {Command::TryCmd, TryCmd},
};

}  // namespace

void RegisterStrExecuteBuiltins() { RegisterBuiltins(kStrExecuteBuiltins); }
