/*
 * Keeps one condition for the interpreter thread's run and evaluates it on request, asking for a
 * pause when it holds. The first character of the stored text selects how the rest is used: as an
 * expression, as a watched value or as a statement. The document it belongs to is recorded
 * separately, as a checksum of the path, and this must follow the setting, because an empty text
 * clears it. A condition that fails is reported and offered for editing.
 */
#include "interp/run/debugger/break_condition.h"

#include "algorithms/crc32.h"
#include "base/numbers/number_text.h"
#include "base/scoped.h"
#include "interp/host_tools.h"
#include "interp/parse/expressions/expression.h"
#include "interp/parse/statement.h"
#include "interp/run/error_report.h"

namespace {

constexpr char kWhenTrue = '$';
constexpr char kWhenChanged = '%';
constexpr char kStatement = '>';
constexpr char kSwitchedOff = '~';

bool g_PromptOpen = false;

// A text counts as its checksum, so that its changes can be watched too.
Error Evaluate(MacroContext& context, Cursor expression, double& number) {
    const StatementScope scope(context);
    Value value;
    SkipBlanks(expression);
    RETURN_IF_FAILED(EvalExpr(context, expression, Place::Statement, value));
    if (const char* text = value.Text()) {
        number = Crc32String(text);
    } else if (value.IsScalar() || value.IsArray()) {
        number = value.re;
    } else {
        return Error::WrongParameterType;
    }
    return Error::None;
}

Error TestCondition(MacroContext& context, const std::string& condition, bool& holds) {
    const Cursor body = condition.c_str() + 1;
    // A statement is run for its effect and leaves `holds` alone, so it does not ask for a pause
    // through this result.
    if (condition[0] == kStatement) return ExecLine(context, AfterBlanks(body));

    double value = 0;
    RETURN_IF_FAILED(Evaluate(context, body, value));
    if (condition[0] == kWhenTrue) {
        holds = value != 0;
    } else {
        std::optional<double>& last = context.run->breakLastValue;
        // The first value is only recorded. For the values 3, 3, 5 the condition holds at the
        // third test alone.
        holds = last && *last != value;
        last = value;
    }
    return Error::None;
}

// A digit behind the match means a longer number: "!LineNumber=1" is not found in
// "!LineNumber=12", and the search goes on behind it.
bool HasTerm(std::string_view condition, const std::string& term) {
    for (size_t at = condition.find(term); at != condition.npos;
         at = condition.find(term, at + 1)) {
        const std::string_view rest = condition.substr(at + term.size());
        if (rest.empty() || !IsDigit(rest.front())) return true;
    }
    return false;
}

}  // namespace

void SetBreakCondition(std::string_view text) {
    constexpr char kMarks[] = {kWhenTrue, kWhenChanged, kStatement, kSwitchedOff};
    // The empty text counts as marked, so it is stored empty and front() is not called on it. A
    // text such as x=3 is stored as $x=3.
    const bool marked = text.empty() || std::ranges::count(kMarks, text.front());
    g_Run.breakCondition = marked ? std::string(text) : kWhenTrue + std::string(text);
    g_Run.breakLastValue.reset();
    if (text.empty()) {
        g_Run.breakCrc = 0;
        g_Run.breakEditor = {};
    }
}

void BindBreakCondition(std::string_view path) {
    if (g_Run.breakCondition.empty()) return;
    g_Run.breakCrc = Crc32String(path);
    g_Run.breakEditor = g_Host->ActiveEditor();
}

void DropForeignBreakCondition() {
    const SourceEditor* editor = g_Host->ActiveEditor();
    if (!editor || Crc32String(editor->Path()) != g_Run.breakCrc) SetBreakCondition({});
    // Even a condition that stays starts afresh: its next value is compared with nothing.
    g_Run.breakLastValue.reset();
    g_Run.testingCondition = false;
}

bool SetStopCondDialog(std::string_view addition, bool showCurrent) {
    if (g_PromptOpen || !g_HostTools.promptStopCondition) return false;
    const ScopedValue open(g_PromptOpen, true);
    std::string text = showCurrent ? g_Run.breakCondition : "";
    // The '$' is hidden from the user, and SetBreakCondition puts it back. The other marks stay
    // visible.
    if (text.starts_with(kWhenTrue)) text.erase(0, 1);
    text += addition;
    if (!g_HostTools.promptStopCondition(text)) return false;
    SetBreakCondition(text);
    return true;
}

void ToggleBreakpoint(int lineNumber) {
    // Must come first, or the breakpoint could be added to the condition of another document.
    DropForeignBreakCondition();
    const std::string term = Format("!LineNumber=%d", lineNumber);
    const bool extends =
        g_Run.breakCondition.starts_with(kWhenTrue) && !g_Host->IsKeyDown(VK_SHIFT);
    const std::string addition = !extends                              ? term
                                 : HasTerm(g_Run.breakCondition, term) ? ""
                                                                       : " or " + term;
    if (!SetStopCondDialog(addition, extends)) return;
    if (const SourceEditor* editor = g_Host->ActiveEditor()) BindBreakCondition(editor->Path());
}

void TestBreakCondition(MacroContext& context) {
    RunState& run = *context.run;
    // A condition may call functions, whose lines must not test it in turn.
    if (run.breakCondition.empty() || run.breakCondition[0] == kSwitchedOff || run.testingCondition)
        return;
    const ScopedValue testing(run.testingCondition, true);
    const std::string condition = run.breakCondition;  // A statement may replace it.
    // Points into the local copy. As it is declared after the copy, the old pointer is put back
    // before the copy is freed.
    const ScopedValue executing(context.eval->error.executing, condition.c_str() + 1);

    bool holds = false;
    const Error error = TestCondition(context, condition, holds);
    // A stop during the test is no fault of the condition, so it brings up neither a message nor
    // the dialog.
    if (Failed(error) && error != Error::Stopped) {
        ReportMacroError(error);
        SetStopCondDialog();
    } else if (holds) {
        run.flags.Set(Run::Pause);
    }
}
