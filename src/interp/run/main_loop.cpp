#include "interp/run/main_loop.h"

#include "base/scoped.h"
#include "interp/cache/skip_shortcut.h"
#include "interp/hooks.h"
#include "interp/parse/parameters.h"
#include "interp/parse/statement.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/calls/macro_threads.h"
#include "interp/run/calls/missing_function.h"
#include "interp/run/calls/nested_run.h"
#include "interp/run/debugger/profiler.h"
#include "interp/run/debugger/stepping.h"
#include "interp/run/error_report.h"
#include "interp/run/pump.h"
#include "interp/run/run_position.h"
#include "interp/run/skipping.h"
#include "interp/run/source/line_reader.h"

namespace {

using Skip = SkipState::Kind;

// The read position after PauseAtEnd. It is told from other empty texts by its address.
constexpr char kEndedText[] = "";

// It outlives the loops, so that a macro of many short calls pumps like any other.
DWORD g_LastPumpTick = 0;

// Everything up to the read position has been passed, so no search need look there again.
void NoteFurthestPosition(MacroContext& context) {
    if (context.readPos == kEndedText) return;
    context.furthestPos = std::max(context.furthestPos, context.readPos);
}

// Runs the lines of one call level and of those that it opens. Its current line lies in the
// line cache or in a buffer of its own, and therefore survives whatever that line calls.
class MainLoop {
public:
    explicit MainLoop(MacroContext& context)
        : context_(context),
          eval_(*context.eval),
          run_(*context.run),
          entryDepth_(context.CallDepth()),
          entryLoopLevel_(context.loopLevel),
          onMacroThread_(context.flags.Has(ContextFlag::ThreadCopy)),
          cache_(g_CacheUse != CacheUse::Off && !onMacroThread_ ? &context.text->Lines() : nullptr),
          lastExecuted_(context.place.lineStart) {}

    Error Run() {
        const Error outcome = RunLines();
        if (context_.CallDepth() > entryDepth_) {
            ProfileGivenUpLines();
            GiveBackWhatWaitingLinesSetAside(context_, entryDepth_);
        }
        return outcome;
    }

private:
    Error RunLines() {
        const ScopedValue executing(eval_.error.executing);
        const ScopedValue cachedLine(eval_.cachedLine);
        while (context_.CallDepth() >= entryDepth_) {
            if (!GoesOn()) return Error::Stopped;
            if (context_.nextStatement)
                context_.readPos = std::exchange(context_.nextStatement, {});
            const Error unreadable = ReadMacroLine();
            if (*line_ == '\0' && !Failed(unreadable)) {
                if (const auto outcome = HandleEndOfText()) return *outcome;
            } else if (context_.skipState.Active()) {
                PassOverLine(unreadable);
            } else if (!DebuggerWantsLine() || onMacroThread_ || DebugLine(context_)) {
                ExecuteLine(unreadable);
            }
            TakeUpWaitingLines();
            if (g_Hooks.serveOtherThreads && !onMacroThread_) g_Hooks.serveOtherThreads();
            PumpIfTickMoved();
        }
        return eval_.error.IsUnwinding() ? Error::Stopped : Error::None;
    }

    // Does what the last line has left to be done first.
    bool GoesOn() {
        if (eval_.error.IsUnwinding()) return false;
        if (onMacroThread_) return !IsMacroThreadStopping();
        return run_.IsMacroRunning() || Resumes();
    }

    bool Resumes() {
        if (run_.flags.Has(Run::ChangingMacro) && context_.request &&
            context_.request->how != MacroStart::Replace) {
            RunCalledMacro(context_, *std::exchange(context_.request, {}));
        }
        SettleShownError();
        return run_.IsMacroRunning() && !eval_.error.IsUnwinding();
    }

    Error ReadMacroLine() {
        cached_ = eval_.cachedLine = cache_ ? cache_->Read(context_.readPos, cached_) : nullptr;
        if (cached_) {
            context_.readPos = cached_->end;
            EnterLine(cached_->Text(), cached_->start, cached_->lastPiece);
            return cached_->unreadable;
        }
        if (!buffer_) buffer_ = std::make_unique<SourceLine>();
        const Error error = ReadSourceLine(context_.readPos, *buffer_);
        EnterLine(buffer_->text, buffer_->start, buffer_->lastPiece);
        return error;
    }

    void EnterLine(Cursor text, Cursor start, Cursor lastPiece) {
        line_ = eval_.error.executing = text;
        MoveToLine(start, lastPiece);
    }

    // Makes it the line that is being executed, which the editor and !LineNumber show.
    void MoveToLine(Cursor start, Cursor lastPiece) {
        context_.place.statementOffset = 0;
        context_.place.lineStart = start;
        if (start != kEndedText) context_.place.lineOffset = context_.text->OffsetOf(lastPiece);
    }

    void ExecuteLine(Error unreadable) {
        lastExecuted_ = context_.place.lineStart;
        skipShortcut_.Reset();
        const int depth = context_.CallDepth();
        Error error = unreadable;
        if (!Failed(error))
            error = cached_ ? cached_->Execute(context_)
                            : ExecLine(context_, line_, nullptr, context_.readPos);
        if (Failed(error)) ReportMacroError(error);
        ProfileUnlessWaiting(depth);
    }

    // The profiler books a line that waits for a call once it is done, as it would if the call
    // had run inside it: its time is what it takes after the call's last line.
    void ProfileUnlessWaiting(int depthBefore) {
        if (!context_.run->profilerOn) return;
        const bool waits = context_.CallDepth() > depthBefore && context_.calls.back().waitingLine;
        if (!waits) ProfileLine(context_, {});
    }

    // A run that ends inside calls that lines wait for ends those lines too.
    void ProfileGivenUpLines() {
        for (int level = context_.CallDepth(); level > entryDepth_; --level) {
            if (const auto& waiting = context_.calls[level].waitingLine)
                ProfileGivenUpLine(context_, *waiting);
        }
    }

    // Takes up the lines whose calls have returned, as the main loop that ran each call's body
    // would have given its value back to the line. See run/calls/call_record.h.
    void TakeUpWaitingLines() {
        for (CallRecord* closed; (closed = context_.calls.Closed()) && closed->waitingLine;) {
            if (eval_.error.IsUnwinding()) return DropWaitingLine(context_, *closed);
            PutBackWaitingLine(context_, *closed);
            // The line may open the next call in the place of this one, before it has read all
            // of its tape, but not before it has taken the value.
            TakeWaitingLine(*closed->waitingLine);
            closed->waitingLine.reset();
            lastExecuted_ = context_.place.lineStart;
            cached_ = eval_.cachedLine = resumed_.line;
            line_ = eval_.error.executing = cached_->Text();
            skipShortcut_.Reset();
            const int depth = context_.CallDepth();
            const Error error = cached_->Resume(context_, resumed_, closed->returned);
            if (Failed(error)) ReportMacroError(error);
            ProfileUnlessWaiting(depth);
        }
    }

    // Code takes up its line from the step and the heights alone, and has no tape to move.
    void TakeWaitingLine(WaitingLine& waiting) {
        if (waiting.codeStep < 0) {
            resumed_ = std::move(waiting);
            return;
        }
        resumed_.line = waiting.line;
        resumed_.statement = waiting.statement;
        resumed_.codeStep = waiting.codeStep;
        resumed_.stackBase = waiting.stackBase;
        resumed_.stackHeight = waiting.stackHeight;
    }

    // The Label or Function line that ends a search runs, and the profiler counts it so.
    void PassOverLine(Error unreadable) {
        const SkipState skip = context_.skipState;
        ScanPassedLine(unreadable);
        const bool endsSearch = skip.kind == Skip::LabelSearch && !context_.skipState.Active();
        if (endsSearch && ReachedFunctionLine(skip.label) && DebuggerWantsLine() &&
            !onMacroThread_) {
            (void)DebugLine(context_);  // The line has run; a stop shows at the next one.
        }
        if (!context_.run->profilerOn) return;
        ProfileLine(context_, endsSearch ? SkipState{} : skip);
    }

    // The first call of a function finds its Function line by a search, and the debugger must
    // see the line there as it does when a later call goes to it, with the arguments bound.
    bool ReachedFunctionLine(LabelId searched) const {
        const Label& label = (*context_.labels)[searched];
        return label.isFunction && label.position == context_.place.lineStart;
    }

    void ScanPassedLine(Error unreadable) {
        if (cached_ && !context_.run->profilerOn && skipShortcut_.Take(context_, *cached_)) return;
        if (!MattersWhileSkipping(context_.skipState, line_)) return;
        const Error error = Failed(unreadable) ? unreadable : ScanAndSkip();
        if (!Failed(error)) return;
        skipShortcut_.Spoil();
        ReportMacroError(error);
    }

    // A line that cannot be scanned counts as one without a keyword.
    Error ScanAndSkip() {
        SkippedLine skipped;
        const Error error = cached_ ? cached_->Scan(skipped) : ScanSkippedLine(line_, skipped);
        if (cached_ && DecidesSkip(context_.skipState, skipped.command)) {
            skipShortcut_.Arrive(context_, *cached_);
        }
        if (DefinesComputedLabel(skipped)) skipShortcut_.Spoil();
        RETURN_IF_FAILED(SkipLine(context_, skipped));
        return error;
    }

    // A message can run macro code, which must not find a jump or a call half done.
    void PumpIfTickMoved() {
        const DWORD now = GetTickCount();
        if (now == g_LastPumpTick && !g_QueuedCommand.IsPending()) return;
        if (onMacroThread_ || !run_.IsMacroRunning() ||
            context_.flags.Has(ContextFlag::DisableMsg) || context_.skipState.Active() ||
            UnboundCall(context_) || context_.nextStatement) {
            return;
        }
        constexpr DWORD kMessagesPerMs = 2;
        constexpr DWORD kLongestStretchMs = 16383;
        const DWORD elapsed = std::min(now - std::exchange(g_LastPumpTick, now), kLongestStretchMs);
        PumpRunMessages(kMessagesPerMs * elapsed + 1);
    }

    // These give no outcome if the loop is to go on.

    std::optional<Error> HandleEndOfText() {
        NoteFurthestPosition(context_);
        const SkipState skip = std::exchange(context_.skipState, {});
        if (skip.kind == Skip::None) return FinishText();
        if (skip.kind == Skip::LabelSearch) return FinishFailedSearch(skip);
        const bool inLoop = skip.kind == Skip::LeftLoop;
        ReportAtLine(lastExecuted_, inLoop ? Error::LoopWithoutEndLoop : Error::IfWithoutEndIf);
        return OutOfText();
    }

    std::optional<Error> FinishText() {
        const bool ended = context_.readPos == kEndedText;
        if (!ended && context_.loopLevel > OwnLoopLevel()) {
            ReportAtLine(context_.loops[context_.loopLevel - 1].start, Error::LoopWithoutEndLoop);
            return OutOfText();
        }
        const bool atTopLevel = context_.macroDepth == 0 && context_.CallDepth() == 0;
        if (g_Host->IsIde() && !onMacroThread_ && (ended || atTopLevel)) {
            PauseAtEnd(context_);
            WaitWhilePaused(run_);
            return std::nullopt;
        }
        if (!ended) return OutOfText();
        EndMacro(context_);
        return Error::Stopped;
    }

    // A function that runs out of text has the value 0. If a line of this loop waits for it, the
    // loop goes on with that line.
    std::optional<Error> OutOfText() {
        if (!GoesOn()) return Error::Stopped;
        (void)SetReturnValue(context_, {});  // Cannot fail without a value to copy.
        if (ReturnToWaitingLine(context_, entryDepth_)) return std::nullopt;
        return Error::None;
    }

    // The loops that the running function has found open: those of the innermost call that a line
    // of this loop waits for, or else those that were open when the loop began.
    int OwnLoopLevel() const {
        for (int level = context_.CallDepth(); level > entryDepth_; --level) {
            if (context_.calls[level].waitingLine) return context_.calls[level].loopLevel;
        }
        return entryLoopLevel_;
    }

    std::optional<Error> FinishFailedSearch(const SkipState& search) {
        const std::string name(context_.labels->Name(search.label));
        if (UnboundCall(context_) && (*context_.labels)[search.label].isFunction) {
            return search.origin ? FinishCallOfMissing(name) : Error::UndefinedFunction;
        }
        if (search.forGoSub) AbandonCall(context_);
        ReportAtLine(lastExecuted_, Error::LabelNotFound, name);
        if (search.origin) {
            context_.readPos = search.origin;
            return std::nullopt;
        }
        if (!eval_.error.IsUnwinding()) run_.Stop();
        return Error::Stopped;
    }

    std::optional<Error> FinishCallOfMissing(const std::string& name) {
        if (ResolveMissingFunction(context_, name)) return std::nullopt;
        if (!GoesOn()) return Error::Stopped;

        context_.readPos = context_.calls.back().returnPosition;
        AbandonCall(context_);
        const bool bound =
            g_Hooks.resolveLibraryPrefix && g_Hooks.resolveLibraryPrefix(context_, name);
        if (context_.CallDepth() < entryDepth_) {
            return bound ? Error::ReadCallAgain : Error::UndefinedFunction;
        }
        if (bound) {
            context_.readPos = lastExecuted_;
        } else {
            ReportAtLine(lastExecuted_, Error::UnknownCommand, name);
        }
        return std::nullopt;
    }

    // For errors that show only at the end of the text, but were made further up: the report
    // stands at the line there, and shows it unless another text is given. The read position
    // stays at the end.
    void ReportAtLine(Cursor position, Error error, std::string_view statement = {}) {
        SourceLine line;
        (void)ReadSourceLineAt(position, line);  // The beginning of too long a line will do.
        MoveToLine(line.start, line.lastPiece);
        ReportMacroError(error, statement.empty() ? line.text : statement);
    }

    MacroContext& context_;
    Evaluator& eval_;
    RunState& run_;
    const int entryDepth_;
    const int entryLoopLevel_;
    const bool onMacroThread_;
    LineCache* const cache_;
    Cursor lastExecuted_;  // While lines are passed over: the line that made it so.
    Cursor line_ = "";
    CachedLine* cached_ = nullptr;  // Null if the line is in the buffer.
    SkipShortcut skipShortcut_;
    std::unique_ptr<SourceLine> buffer_;  // For lines that are not cached; made when first needed.
    WaitingLine resumed_;                 // The line that is being taken up.
};

Error SearchStartLabel(MacroContext& context, const std::string& label) {
    const StatementScope scope(context);
    Invocation invocation(context, Command::GoTo);
    Cursor cursor = AfterBlanks(label.c_str());
    RETURN_IF_FAILED(ParseParams(invocation, cursor, "n", Place::Statement));
    (*context.labels)[invocation[0].label].isFunction = UnboundCall(context) != nullptr;
    context.labels->NoteChange();
    context.skipState = {.kind = Skip::LabelSearch, .label = invocation[0].label};
    return Error::None;
}

}  // namespace

void RunMacro(MacroContext& context, std::string_view label) {
    if (!label.empty()) {
        if (const Error error = SearchStartLabel(context, std::string(label)); Failed(error)) {
            ReportMacroError(error, label);
            if (!context.eval->error.IsUnwinding()) context.run->Stop();
            return;
        }
    }
    // Whatever ended the macro has been reported on its way.
    (void)MainLoop(context).Run();
}

void JumpToLabel(MacroContext& context, LabelId label) {
    NoteFurthestPosition(context);
    if (const Cursor position = (*context.labels)[label].position) {
        context.readPos = position;
        return;
    }
    context.skipState = {.kind = Skip::LabelSearch, .label = label, .origin = context.readPos};
    context.readPos = context.furthestPos;
}

Error RunCalledFunction(MacroContext& context) {
    RunPosition before(context);
    --before.callDepth;
    before.readPos = context.calls.back().returnPosition;
    before.skipState = {};
    const ScopedValue place(context.place);

    const Error outcome = MainLoop(context).Run();
    if (context.nextStatement) return Error::Stopped;  // The caller's line is given up.
    before.Restore(context);
    return outcome;
}

void EndMacro(const MacroContext& context) {
    if (context.macroDepth == 0) return context.run->Stop();
    context.run->flags = context.run->flags.Without(Run::Running) | Run::ChangingMacro;
}

void PauseAtEnd(MacroContext& context) {
    NoteFurthestPosition(context);
    context.readPos = kEndedText;
    context.flags.Set(ContextFlag::EscStops);
    context.run->flags.Set(Run::Pause | Run::PausedAtEnd);
    g_Lifecycle.textEnded();
}
