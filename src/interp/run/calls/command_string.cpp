#include "interp/run/calls/command_string.h"

#include "base/scoped.h"
#include "interp/parse/keyword.h"
#include "interp/parse/statement.h"
#include "interp/run/debugger/run_commands.h"
#include "interp/run/error_report.h"
#include "interp/run/lifecycle.h"
#include "interp/run/message_box.h"
#include "interp/run/run_state.h"
#include "interp/run/source/line_reader.h"

namespace {

constexpr size_t kMaxCommandLength = 2048;
constexpr size_t kMaxCommandLineLength = 150;

// The function that a statement calls, if that is what it begins with.
std::optional<Command> LeadingFunction(MacroContext& context, Cursor statement) {
    const StatementScope scope(context);
    Keyword keyword;
    if (Failed(ResolveKeyword(context, statement, keyword))) return {};
    if (keyword.kind == Keyword::Kind::Unknown) return {};
    if (keyword.kind != Keyword::Kind::Builtin) return kLastFunction;
    return IsFunction(keyword.command) ? std::optional(keyword.command) : std::nullopt;
}

Error ExecBlock(MacroContext& context, const std::string& block, Command* last) {
    const std::string_view extent = ScanStatementExtent(block.c_str());
    const std::string statement(extent);
    if (statement.size() > kMaxCommandLength) return Error::LineTooLong;
    if (statement.empty()) return Error::None;
    if (const auto function = last ? LeadingFunction(context, statement.c_str()) : std::nullopt) {
        *last = *function;
        return Error::UnknownCommand;
    }
    Flags<Interp>& flags = context.eval->flags;
    const bool nested = flags.Has(Interp::CommandString);
    flags.Set(Interp::CommandString);
    const Error error =
        (last ? ExecLineInScope : ExecLine)(context, statement.c_str(), last, extent.end());
    flags.Set(Interp::CommandString, nested);
    return error;
}

Error ExecBlocks(MacroContext& context, const std::string& text, Command* last) {
    bool first = true;
    for (Cursor cursor = text.c_str();; first = false) {
        while (IsWhiteSpace(*cursor)) ++cursor;
        const Cursor close = *cursor == '[' ? MatchBracket(cursor) : nullptr;
        if (!close) return first || *cursor == '[' ? ExecBlock(context, cursor, last) : Error::None;
        RETURN_IF_FAILED(ExecBlock(context, {cursor + 1, close}, last));
        cursor = close + 1;
    }
}

// A command can pause the run, or have it call or start a macro. It cannot end it by an error.
Flags<Run> FlagsAfterCommand(Flags<Run> before, Flags<Run> after) {
    if (after == kStoppedForRestart) return before.Has(Run::CommandString) ? after : Flags<Run>();
    if (!before.Any(Run::Running | Run::ChangingMacro)) return before;
    if (after.Has(Run::ChangingMacro)) {
        return before.Without(Run::Running | Run::PausedAtEnd) | Run::ChangingMacro;
    }
    return before | (after & (Run::Pause | Run::PausedAtEnd));
}

}  // namespace

Error ExecCommandString(std::string_view text, Command* last) {
    const RunActivity activity;
    if (last) *last = Command::None;
    MacroContext& context = RunEmptyMacro();
    const TypedTextScope typed(context, text);
    ResetMessageBoxNesting();

    RunState& run = *context.run;
    const Flags<Run> before = run.flags;
    const bool halted = before.Any(Run::Pause | Run::Tracing);
    run.flags = before & (halted ? Run::PausedAtEnd : Run::QueuedCommand);
    run.flags.Set(Run::Running | Run::CommandString);
    const ScopedValue statementOffset(context.place.statementOffset);
    const Error error = ExecBlocks(context, std::string(text), last);
    run.flags = FlagsAfterCommand(before, run.flags);

    context.eval->error.statement = Failed(error) ? text : std::string_view();
    return error;
}

Error ExecCommandLine(std::string_view text, bool report) {
    const Error error =
        text.size() > kMaxCommandLineLength ? Error::LineTooLong : ExecCommandString(text);
    if (report && Failed(error)) ReportMacroError(error, text, ErrorSource::Interactive);
    g_Run.mainEval.error.statement.clear();
    return error;
}

bool CommandQueue::Offer(std::string_view text) {
    const std::lock_guard guard(lock_);
    if (pending_) return false;
    text_ = text;
    result_.store(Error::None);
    pending_ = true;
    SetEvent(g_WakeEvent.Get());
    return true;
}

std::optional<std::string> CommandQueue::Take() {
    const std::lock_guard guard(lock_);
    return std::exchange(text_, {});
}

void CommandQueue::RunPending() {
    const auto text = pending_ ? Take() : std::nullopt;
    if (!text) return;
    g_Run.flags.Set(Run::QueuedCommand, g_Run.IsMacroRunning());
    result_.store(ExecCommandString(*text));
    g_Run.mainEval.error.statement.clear();
    g_Run.flags.Clear(Run::QueuedCommand);
    pending_ = false;
}

void CommandQueue::Discard() {
    if (!Take()) return;
    result_.store(Error::Stopped);
    pending_ = false;
}
