/*
 * Turns a request to start a macro into a run: at once in a nested main loop, at the end of the
 * requesting line, or as a fresh top-level run through the run commands. RequestMacroStart chooses
 * between them by the shared run flags; Run::ChangingMacro together with the context's request
 * marks a start that is pending. For a nested run the text is loaded, a context is made from the
 * caller's, entered, run and torn down, and the caller becomes current again. A request left by
 * the callee is then run in the same place, so a chain of replacements does not deepen the
 * nesting.
 */
#include "interp/run/calls/nested_run.h"

#include "base/scoped.h"
#include "interp/hooks.h"
#include "interp/parse/scopes.h"
#include "interp/parse/statement.h"
#include "interp/run/calls/calls.h"
#include "interp/run/debugger/run_commands.h"
#include "interp/run/debugger/stepping.h"
#include "interp/run/error_report.h"
#include "interp/run/lifecycle.h"
#include "interp/run/main_loop.h"
#include "platform/files/file_doc.h"
#include "platform/files/program_folders.h"

namespace {

// A caller at this depth is refused, so the deepest callee has depth 4095, or 0xFFF. That keeps
// the depth clear of the flag bits in MacroNestingWord, which begin at 0x2000.
constexpr int kMaxMacroDepth = 4095;

// These describe the variables, so they go wherever the table goes.
constexpr auto kFlagsOfLocals = ContextFlag::LockVarPtr | ContextFlag::HasKeptVariables |
                                ContextFlag::HasExternFn | ContextFlag::HasExternObj;

// Of the caller's flags only the SetBreak options are inherited. CallCommon also shares the table
// of variables, and with it the flags that describe the table.
std::unique_ptr<MacroContext> MakeCalleeContext(MacroContext& caller, const MacroRequest& request) {
    const MacroStart how = request.how;
    auto callee = std::make_unique<MacroContext>(*caller.eval, *caller.run);
    callee->caller = &caller;
    callee->findsCallersFunction = request.findsFunction;
    callee->macroDepth = caller.macroDepth + 1;
    callee->flags = caller.flags & kBreakOptions;
    callee->groupName = caller.groupName;
    callee->permanentFile = caller.permanentFile;
    callee->folder = caller.folder;
    if (how == MacroStart::CallCommon) {
        callee->flags.Set((caller.flags & kFlagsOfLocals) | ContextFlag::SharesLocals);
        callee->locals = caller.locals;
        // A caller with base 0 and 12 labels gives the callee base 12, so that numbers built on
        // the two bases stay apart in the shared table.
        callee->labelIdBase = caller.labelIdBase + caller.labels->Count();
    }
    return callee;
}

void IgnoreFileProblem(FileProblem, const std::string&) {}

// Undoes MakeCalleeContext once the macro has ended. Kept variables have to be saved before
// DeleteMacroVariables; those in a shared table are not saved here, since the caller goes on using
// them.
void LeaveCallee(MacroContext& callee) {
    if (callee.flags.Has(ContextFlag::SharesLocals)) {
        Flags<ContextFlag>& callerFlags = callee.caller->flags;
        // The flags are replaced, not merged, so that one which the callee has cleared is cleared
        // for the caller as well.
        callerFlags = callerFlags.Without(kFlagsOfLocals) | (callee.flags & kFlagsOfLocals);
        ResetNumberedVars(*callee.locals, callee.labelIdBase);
    } else {
        g_Lifecycle.saveKeptVariables(callee);
    }
    g_Lifecycle.calleeEnded(callee);
    DeleteMacroVariables(callee);
    callee.eval->pool.FreeCached();
}

// Gives the macro that the callee has started in its own place, if any.
std::optional<MacroRequest> RunCallee(MacroContext& caller, const MacroRequest& request) {
    RunState& run = *caller.run;
    // Loading comes before anything is set up for the callee, so a failure here leaves the caller
    // current and nothing to undo.
    auto text = LoadRequestedText(request);
    if (!text) {
        run.NoteShownError();
        return {};
    }
    const auto callee = MakeCalleeContext(caller, request);
    StepAcrossMacro stepping(run);
    // How the caller evaluates its statement is not the callee's.
    Flags<Interp>& modes = caller.eval->flags;
    // Both macros use the same Evaluator, so the caller's modes would otherwise hold in the
    // callee's lines. They come back on every way out of this function.
    const ScopedValue callersModes(
        modes, modes.Without(Interp::Quiet | Interp::ExpressionText | Interp::CommandString));
    callee->editor = text->Name().empty() ? nullptr : g_Host->FindEditor(text->Path());
    // The text is handed over here, so its name and path must have been used before this call.
    if (const Error error = EnterMacro(*callee, std::move(text)); Failed(error)) {
        MakeCurrent(caller);
        ReportMacroError(error);
        return {};
    }
    stepping.EnterCallee();
    RunMacro(*callee, request.label);
    LeaveCallee(*callee);
    MakeCurrent(caller);
    // The request is moved out before the callee's context is freed. It counts only while
    // ChangingMacro is set; once a stop has cleared that flag, a leftover request is dropped.
    return run.flags.Has(Run::ChangingMacro) ? std::move(callee->request) : std::nullopt;
}

void RunCalleeAndSuccessors(MacroContext& caller, MacroRequest request) {
    if (caller.macroDepth >= kMaxMacroDepth) return ReportMacroError(Error::TooManyNestedMacros);
    RunState& run = *caller.run;

    constexpr auto kCallersOwn = Run::CommandString | Run::QueuedCommand | Run::PausedAtEnd;
    // Set aside because the loop below rebuilds the flags for each callee and lets only Pause and
    // Tracing through in both directions.
    const Flags<Run> callersOwn = run.flags & kCallersOwn;
    for (std::optional next = std::move(request); next;) {
        // This also clears ChangingMacro, so if the flag is set after the callee has run, it
        // speaks of a new request.
        run.flags = (run.flags & (Run::Pause | Run::Tracing)) | Run::Running;
        next = RunCallee(caller, *next);
    }
    // With neither flag set the run has been stopped. The flags then stay as they are, so that the
    // levels further out see the stop too.
    if (run.flags.Any(Run::Running | Run::ChangingMacro)) {
        run.flags = (run.flags & (Run::Pause | Run::Tracing)) | callersOwn | Run::Running;
    }
}

// An RPC client does not wait for a callee if a running macro can take the call over.
bool MustCallAtOnce(const MacroContext& context) {
    // The first test compares the whole set of flags: one more flag beside these two, such as
    // Tracing, makes it fail.
    const RunState& run = *context.run;
    return context.eval->flags.Has(Interp::CommandString) &&
           (run.flags == (Run::Running | Run::CommandString) ||
            run.flags.Any(Run::Pause | Run::PausedAtEnd));
}

void RunMacroNestedNow(MacroContext& caller, MacroRequest request) {
    // The callee starts with Running alone, so a pause or trace of the caller does not reach it.
    // The old flags come back afterwards, except after a stop for a restart, which they would
    // undo.
    const Flags<Run> before = std::exchange(caller.run->flags, Run::Running);
    RunCalledMacro(caller, std::move(request));
    if (caller.run->flags != kStoppedForRestart) caller.run->flags = before;
}

}  // namespace

void RequestMacroStart(MacroRequest request) {
    MacroContext* const context = g_Run.currentMacro;
    const bool isCall = request.how != MacroStart::Replace;
    if (context && isCall && MustCallAtOnce(*context))
        return RunMacroNestedNow(*context, std::move(request));

    // A second request of one line takes the place of the first.
    RunState* const run = context ? context->run : nullptr;
    const bool inRun = run && run->flags.Any(Run::Running | Run::ChangingMacro);
    // A call stays unless the run is paused at its end. A Replace stays only in a called macro and
    // outside a command string; at the top level it restarts the run.
    const bool staysInRun =
        inRun && (isCall ? !run->flags.Has(Run::PausedAtEnd)
                         : context->caller && !context->eval->flags.Has(Interp::CommandString));
    if (staysInRun) {
        context->request = std::move(request);
        // Taking Running away marks the request as pending, and RunCallee passes a callee's
        // request on only with ChangingMacro set.
        run->flags = run->flags.Without(Run::Running | Run::PausedAtEnd) | Run::ChangingMacro;
        return;
    }
    // The present text is attached to a request without a name, so LoadRequestedText returns it
    // without loading anything.
    if (context && request.name.empty() && !g_Host->IsIde()) request.text = context->text;
    if (inRun && run->flags.Has(Run::Tracing) && run->stepMode == StepMode::None) {
        run->stepMode = StepMode::StartStepping;
    }
    QueueMacroStart(std::move(request));
    RestartWith(RunCommand::Go, QUEUED_MACRO_START);
}

std::shared_ptr<MacroText> LoadRequestedText(const MacroRequest& request) {
    return request.text ? request.text : LoadMacroText(request.name, request.moduleUse);
}

Error PreloadRequestedMacro(MacroContext& context) {
    std::optional<MacroRequest>& request = context.request;
    RunState& run = *context.run;
    if (!request || request->text || !run.flags.Has(Run::ChangingMacro)) return Error::None;
    {
        const ScopedValue quiet(g_FileFeedback.report, IgnoreFileProblem);
        request->text = LoadRequestedText(*request);
    }
    if (request->text) return Error::None;
    request.reset();
    // Reverses the exchange of flags made by RequestMacroStart. Without it the run would still be
    // marked as changing macros, with no request to follow.
    run.flags = run.flags.Without(Run::ChangingMacro) | Run::Running;
    return Error::LibraryNotFound;
}

void RunCalledMacro(MacroContext& caller, MacroRequest request) {
    RunCalleeAndSuccessors(caller, std::move(request));
}

void RunMacroForFunction(MacroContext& caller, MacroRequest request) {
    request.findsFunction = true;
    RunCalleeAndSuccessors(caller, std::move(request));
}

uint16_t MacroNestingWord(const MacroContext& context) {
    constexpr uint16_t kCalls = 0x8000;
    constexpr uint16_t kKeepsNoState = 0x4000;
    constexpr uint16_t kBypassesModules = 0x2000;

    // A pending Call that bypasses modules, made at depth 2, gives 0x8000 + 0x2000 + 2 = 0xA002.
    // CallCommon sets both upper bits, and without a request the word is the plain depth.
    uint16_t word = static_cast<uint16_t>(context.macroDepth);
    if (const auto& request = context.request) {
        if (request->how != MacroStart::Replace) word |= kCalls;
        if (request->how != MacroStart::Call) word |= kKeepsNoState;
        if (request->moduleUse == ModuleUse::Bypass) word |= kBypassesModules;
    }
    return word;
}
