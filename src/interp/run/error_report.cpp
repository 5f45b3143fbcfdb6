/*
 * Shows an error to the user and decides whether the run goes on. ReportMacroError ignores
 * Stopped, leaves silent errors to whoever catches them, and sends macro threads down a shorter
 * path. On the interpreter thread, the keys held down and the macro's break options then stop,
 * pause or continue g_Run. SettleBuiltinErrors feeds it the errors that built-ins have marked or
 * passed, while RunningLineText supplies the current line, typed or read from the source.
 */
#include "interp/run/error_report.h"

#include <utility>

#include "base/numbers/number_text.h"
#include "interp/hooks.h"
#include "interp/parse/statement.h"
#include "interp/run/calls/macro_threads.h"
#include "interp/run/debugger/stepping.h"
#include "interp/run/message_box.h"
#include "interp/run/pump.h"
#include "interp/run/source/line_reader.h"
#include "platform/config/protocol.h"

namespace {

constexpr size_t kMaxReportLength = 523;

const MacroContext* g_TypedContext = nullptr;
std::string g_TypedText;

std::string Headline(Error error, std::string_view detail) {
    // The wording relies on the order of the Error codes: up to LabelRedefined they are syntax
    // errors, and above Stopped they are shown by number alone.
    if (error > Error::Stopped) return Format("Syntax Error %d", static_cast<int>(error));
    const std::string headline =
        (error <= Error::LabelRedefined ? "Syntax Error: " : "Error: ") + ErrorMessage(error);
    const bool isAboutLibrary =
        error == Error::LibraryNotFound || error == Error::LibraryFunctionNotFound;
    return isAboutLibrary && !detail.empty() ? headline + ": " + std::string(detail) : headline;
}

// False for Cancel.
bool ShowReport(Error error, Evaluator& eval, bool offerCancel) {
    // Statement and detail are taken out before the box opens, so that an error reported while it
    // is up does not show them as its own.
    const std::string statement = eval.error.TakeShownStatement();
    const std::string headline = Headline(error, std::exchange(eval.error.detail, {}));
    const auto report = [&](const char* gap) {
        return (headline + gap + statement).substr(0, kMaxReportLength);
    };
    ProtocolWrite(report("\r\n"));
    const UINT buttons = offerCancel ? MB_OKCANCEL : MB_OK;
    return ShowMessageBox(report("\n\n"), "Macro Error", MB_ICONEXCLAMATION | buttons) != IDCANCEL;
}

bool ErrorsStop(const MacroContext* context) {
    return !context || context->flags.Has(ContextFlag::ErrorsStop);
}

void SelectFailingStatement() {
    if (!g_Run.currentMacro) return;
    // A line at offset 120 whose failing statement begins 15 characters in gives 135.
    const int offset =
        g_Run.currentMacro->place.lineOffset + g_Run.currentMacro->place.statementOffset;
    if (SourceEditor* editor = ShowRunningMacro()) {
        editor->Select({offset, offset});
        editor->Activate(true);
    }
}

void ApplyKeysToPausedRun() {
    if (g_Run.flags != Run::Running) return;
    if (g_Host->IsKeyDown(VK_CONTROL)) {
        g_Run.Stop();
    } else if (g_Host->IsIde() && g_Host->IsKeyDown(VK_SHIFT)) {
        g_Run.flags.Set(Run::Pause);
    }
}

// Shift keeps the run alive whatever its break options say, and Ctrl ends it likewise.
void ApplyBreakOptions() {
    // Shift is tested first, so with both keys down the run goes on; ApplyKeysToPausedRun decides
    // the other way.
    if (!g_Host->IsKeyDown(VK_SHIFT)) {
        if (ErrorsStop(g_Run.currentMacro) || g_Host->IsKeyDown(VK_CONTROL)) g_Run.Stop();
        return;
    }
    if (g_Host->IsIde()) g_Run.flags.Set(Run::Pause);
    constexpr int kMessagesPerPoll = 100;
    while (g_Host->IsKeyDown(VK_SHIFT) && PumpPendingMessages(kMessagesPerPoll)) Sleep(1);
}

// Editors and dialogs belong to the interpreter thread, so this only shows the box.
void ReportOnMacroThread(Error error, MacroContext& context) {
    const bool stops = ErrorsStop(&context);
    if (ShowReport(error, *context.eval, !stops) && !stops) return;
    context.eval->error.caught = Error::Stopped;
    context.run->Stop();
}

Evaluator& EvaluatorOfThisThread() {
    MacroContext* const threadContext = MacroThreadContext();
    return threadContext ? *threadContext->eval : g_Run.mainEval;
}

}  // namespace

void ReportMacroError(Error error, ErrorSource source) {
    if (error == Error::Stopped) return;
    Evaluator& eval = EvaluatorOfThisThread();
    if (Failed(error) && eval.flags.Has(Interp::SilentErrors)) return eval.error.Catch(error);
    if (MacroContext* const threadContext = MacroThreadContext()) {
        return ReportOnMacroThread(error, *threadContext);
    }

    const bool interactive = source == ErrorSource::Interactive;
    if (Failed(error)) {
        // Cancel is offered only where the run could go on after OK.
        const bool offerCancel =
            g_Run.IsMacroRunning() && (interactive || !ErrorsStop(g_Run.currentMacro));
        if (!ShowReport(error, eval, offerCancel)) g_Run.flags.Clear(Run::Running);
        if (g_Hooks.clearDialogBusyFlags) g_Hooks.clearDialogBusyFlags();
    }
    if (interactive) return ApplyKeysToPausedRun();
    SelectFailingStatement();
    ApplyBreakOptions();
}

void ReportMacroError(Error error, std::string_view statement, ErrorSource source) {
    EvaluatorOfThisThread().error.statement = statement;
    ReportMacroError(error, source);
}

// The mark counts only if the built-in then returns this same error, because SettleBuiltinErrors
// compares the two.
Error EndsStatementOnly(MacroContext& context, Error error) {
    context.eval->error.endsStatementOnly = error;
    return error;
}

void PassError(MacroContext& context, Error error) { context.eval->error.passed.push_back(error); }

Error SettleBuiltinErrors(MacroContext& context, Error error) {
    ErrorRecord& record = context.eval->error;
    if (!Failed(error) && record.passed.empty()) return error;
    for (const Error passed : std::exchange(record.passed, {})) ReportMacroError(passed);
    // If a built-in has marked one error but returns another, the mark is dropped and the returned
    // error travels on as an ordinary one.
    if (!Failed(error) || std::exchange(record.endsStatementOnly, Error::None) != error)
        return error;
    ReportMacroError(error);
    return Error::None;
}

void SettleShownError() {
    if (g_Run.IsMacroRunning() || !g_Run.flags.Has(Run::ErrorShown)) return;
    g_Run.flags.Clear(Run::ErrorShown);
    if (ErrorsStop(g_Run.currentMacro) || g_Host->IsKeyDown(VK_CONTROL)) {
        // Without an error no box appears, but the reporter still applies the break options. If
        // Pause is set afterwards, as Shift does in the IDE, the run is revived below and stays
        // paused.
        ReportMacroError(Error::None);
        if (!g_Run.flags.Has(Run::Pause)) return;
    }
    g_Run.flags.Set(Run::Running);
}

std::string ErrorMessage(Error error) {
    constexpr UINT kMessageBase = 800;
    char message[99];
    // Code 5 would load string 805. A missing string has length 0 and gives an empty message, and
    // a text of more than 98 characters is cut.
    const int length =
        LoadStringA(GetModuleHandleA(nullptr), kMessageBase + static_cast<UINT>(error), message,
                    sizeof message);
    return std::string(message, length);
}

std::string RunningLineText() {
    if (!g_Run.currentMacro) return {};
    if (g_TypedContext == g_Run.currentMacro) return g_TypedText;
    SourceLine line;
    (void)ReadSourceLineAt(g_Run.currentMacro->place.lineStart,
                           line);  // The beginning of a long one will do.
    return line.text;
}

// Scopes nest, each putting back what it replaced. The text is copied but only the address of the
// context is kept, which RunningLineText compares with the current macro.
TypedTextScope::TypedTextScope(const MacroContext& context, std::string_view text)
    : savedContext_(std::exchange(g_TypedContext, &context)),
      savedText_(std::exchange(g_TypedText, std::string(text))) {}

TypedTextScope::~TypedTextScope() {
    g_TypedContext = savedContext_;
    g_TypedText = std::move(savedText_);
}

// Restores nothing, unlike the end of a scope; a scope that is still alive puts its saved values
// back when it ends.
void ForgetTypedText() {
    g_TypedContext = nullptr;
    g_TypedText.clear();
}
