/*
 * Interprets a console line by trying it as a command first. ExecuteOrShow runs it, and goes on to
 * ShowExpression only if the command is unknown or the last one was a function.
 * EvaluateConsoleLine sorts out results, switches, the prompt and direct questions before that.
 * Values come through the hook showConsoleValue, and the caller's ConsoleState keeps the switches
 * between lines.
 */
#include "ide/windows/console_line.h"

#include "base/number_text.h"
#include "interp/hooks.h"
#include "interp/run/command_string.h"
#include "interp/run/error_report.h"
#include "interp/run/source/line_reader.h"

namespace {

constexpr auto kForOneLine = Display::LastResult | Display::KeepCutPosition;

// The source "> x = 1;" gives statementOnly, the text "x = 1;" and a Bare() of "x = 1". The text
// is a view into the source, which has to outlive this object.
struct ConsoleLine {
    explicit ConsoleLine(std::string_view line)
        : statementOnly(line.starts_with('>')),
          text(TrimBlanks(line.substr(statementOnly))),
          keepsFlags(text.ends_with(';')) {}

    // Without the ';'.
    std::string_view Bare() const { return text.substr(0, text.size() - keepsFlags); }

    // The order of these members matters, as they are initialised in it: text is cut by
    // statementOnly, and keepsFlags looks at text.
    bool statementOnly;
    std::string_view text;
    bool keepsFlags;
};

bool AsksForValue(std::string_view text) {
    return text.size() > 1 && text[0] == '?' && text.find_first_of("?:|", 1) != 1;
}

// In prompt mode the texts are what a library has printed, and "0" says that it has nothing to
// show.
std::string AsResult(std::string shown, bool prompts) {
    if (shown == "\"\"" || (prompts && shown == "\"0\"")) return {};
    const bool quoted = shown.size() >= 2 && shown.starts_with('"') && shown.ends_with('"');
    return prompts && quoted ? shown.substr(1, shown.size() - 2) : shown;
}

std::string ShowExpression(std::string_view text, const ConsoleLine& line, ConsoleState& state,
                           Flags<Display> extra = {}) {
    if (!g_Hooks.showConsoleValue) return {};
    const bool shift = g_Host->IsKeyDown(VK_SHIFT);
    Flags<Display> flags = state.display | extra;
    if (shift) flags.Set(Display::KeepFocus);
    if (line.keepsFlags) flags.Clear(Display::Report);

    // The inner string lives only to the end of this statement, so the extent is copied out of it
    // at once.
    const std::string expression(ScanStatementExtent(std::string(text).c_str()));
    const std::string shown = g_Hooks.showConsoleValue(expression, flags);
    if (!line.keepsFlags) state.display = flags.Without(kForOneLine);
    return shift || flags.Has(Display::NoWriteBack) ? "" : AsResult(shown, state.prompts);
}

std::string ExecuteOrShow(const ConsoleLine& line, ConsoleState& state) {
    Command last = Command::None;
    const Error error = ExecCommandString(line.text, line.statementOnly ? nullptr : &last);
    // After '>' an unknown command is not tried as an expression but reported as an error below.
    if (error == Error::UnknownCommand && !line.statementOnly) {
        g_Evaluator.failedStmt.clear();
        return ShowExpression(line.text, line, state);
    }
    if (Failed(error)) {
        ReportMacroError(error, ErrorSource::Interactive);
        return {};
    }
    // LastResult is added for this showing alone, as ShowExpression strips it before it stores the
    // flags.
    return IsFunction(last) ? ShowExpression(line.text, line, state, Display::LastResult) : "";
}

ConsoleAnswer ApplySwitches(const ConsoleLine& line, ConsoleState& state) {
    // The caller has found a backslash at the front, so there is a character to drop. A lone
    // backslash leaves rest empty.
    const std::string_view rest = line.Bare().substr(1);
    if (rest == "?") return {Format("0x%x", state.display.Bits())};
    if (rest.empty() || !IsDigit(rest.front())) return {ShowExpression(line.text, line, state)};
    state.display = rest == "0" ? kConsoleDisplay : Flags<Display>::FromBits(ParseInt(rest));
    return {.keepsCaret = true};
}

}  // namespace

ConsoleAnswer EvaluateConsoleLine(std::string_view source, ConsoleState& state) {
    const ConsoleLine line(source);
    const std::string_view text = line.text;
    if (text.empty() || text.front() == '=') return {};
    if (text.front() == '\\') return ApplySwitches(line, state);
    if (text.front() == '.' && text.size() <= 2) {
        if (text == ".+" || text == ".-") state.prompts = text == ".+";
        return {};
    }
    if (AsksForValue(text)) return {ShowExpression(text.substr(1), line, state)};
    return {ExecuteOrShow(line, state)};
}
