/*
 * Turns an entered line into an answer for the console. EvaluateConsoleLine passes over blank
 * lines and results, sends a backslash line to ApplySwitches, handles the prompt switch itself and
 * leaves the rest to ExecuteOrShow. The caller's ConsoleState is changed on the way, so that
 * switches and prompt mode hold for the lines that follow.
 */
#include "ide/windows/console/console_line.h"

#include "base/numbers/number_text.h"
#include "dialogs/display/value_display.h"
#include "interp/host.h"
#include "interp/run/error_report.h"
#include "interp/run/source/line_reader.h"

namespace {

// Taken out of the flags before they are stored in the state, so that they do not carry over to
// the next line.
constexpr auto kForOneLine = Display::LastResult | Display::KeepCutPosition;

// In prompt mode the texts are what a library has printed, and "0" says that it has nothing to
// show.
std::string AsResult(std::string shown, bool prompts) {
    if (shown == "\"\"" || (prompts && shown == "\"0\"")) return {};
    // The size test keeps a single quotation mark from counting as both the opening and the
    // closing one.
    const bool quoted = shown.size() >= 2 && shown.starts_with('"') && shown.ends_with('"');
    return prompts && quoted ? shown.substr(1, shown.size() - 2) : shown;
}

Flags<Display> FlagsForLine(Flags<Display> flags, bool keepsFlags) {
    // The box is asked here because HandSwitchesToWatchWindow takes Hex out of the console's own
    // state.
    if (g_WatchOutput && g_HexDisplay) flags.Set(Display::Hex);
    if (g_WatchOutput && g_WatchOutput->CurrentFlags().Has(Display::ClearData)) {
        flags.Clear(Display::ShortReport);
    }
    if (g_Host->IsKeyDown(VK_SHIFT)) flags.Set(Display::KeepFocus);
    if (keepsFlags) flags.Clear(Display::Report);
    return flags;
}

std::string ExecuteOrShow(const std::string& line, ConsoleState& state) {
    const bool keepsFlags = line.ends_with(';');
    // Read before the line runs, since Shift may have been released by the time it ends.
    const bool writesBack = !g_Host->IsKeyDown(VK_SHIFT);
    Error error = Error::None;
    const ShownValue shown = ExecAndShow(ScanStatementExtent(line.c_str()), g_WatchOutput,
                                         FlagsForLine(state.display, keepsFlags), error);
    if (Failed(error)) ReportMacroError(error, ErrorSource::Interactive);
    // The flags that come back are stored, not those passed in, so that switches set within the
    // line last.
    if (!keepsFlags) state.display = shown.flags.Without(kForOneLine);
    if (!writesBack || shown.flags.Has(Display::NoWriteBack)) return {};
    return AsResult(shown.text, state.prompts);
}

// While the watch window is open, its boxes hold these two switches.
void HandSwitchesToWatchWindow(ConsoleState& state) {
    if (!g_WatchOutput) return;
    g_HexDisplay = state.display.Has(Display::Hex);
    g_WatchOutput->FollowSwitches(state.display);
    state.display = state.display.Without(Display::Hex) | Display::ShortReport;
}

ConsoleAnswer ApplySwitches(const std::string& line, ConsoleState& state) {
    const std::string rest = line.substr(1, line.size() - 1 - line.ends_with(';'));
    if (rest == "?") return {Format("0x%x", state.display.Bits())};
    // After a lone backslash rest is empty, and rest[0] is the terminating null, which is no
    // digit.
    if (IsDigit(rest[0])) {
        state.display = rest == "0" ? kConsoleDisplay : Flags<Display>::FromBits(ParseInt(rest));
        return {.keepsCaret = true};
    }
    // The line "\x 255;" is passed on as "?\x 255;", with its ';', which ExecuteOrShow still has
    // to see.
    const std::string result = ExecuteOrShow('?' + line, state);
    if (rest.size() == 1) HandSwitchesToWatchWindow(state);
    return {result};
}

}  // namespace

ConsoleAnswer EvaluateConsoleLine(std::string_view source, ConsoleState& state) {
    const std::string line(TrimBlanks(source));
    if (line.empty() || line.front() == '=') return {};
    if (line.front() == '\\') return ApplySwitches(line, state);
    if (line.front() == '.' && line.size() <= 2) {
        if (line == ".+" || line == ".-") state.prompts = line == ".+";
        return {};
    }
    return {ExecuteOrShow(line, state)};
}
