/*
 * Carries out editor commands on a snapshot of the caret's line, which DispatchEditorCommand takes
 * once and passes on. From it come the line to execute, the number for a breakpoint, the place
 * where the run is to go on, and the selected text or word for plotting, help and evaluation.
 * Dialogs and windows are reached through the host's tools, and a command whose tool is not set
 * does nothing.
 */
#include "interp/run/debugger/editor_commands.h"

#include "interp/host_tools.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/debugger/break_condition.h"
#include "interp/run/debugger/stepping.h"
#include "interp/run/error_report.h"

namespace {

constexpr size_t kMaxExecutedLine = 256;
constexpr size_t kMaxSelection = 254;

struct CaretLine {
    explicit CaretLine(const SourceEditor& editor)
        : selection(editor.GetSelection()),
          number(editor.LineOfOffset(selection.start)),
          start(editor.LineStart(number)),
          text(editor.Line(number)),
          column(std::min<size_t>(selection.start - start, text.size())) {}

    // The constructor works these out from one another, and members are initialized in the order
    // of declaration, so this order must be kept.
    SourceEditor::Selection selection;
    int number;
    int start;
    std::string text;
    // Capped at the length of the text, so that it can be used as an index even with the caret
    // behind the last character.
    size_t column;
};

// In "x=!Line+1" with the caret at column 5, the start moves back to 2 and the end forward to 7,
// which gives "!Line". With the caret right before the '!', that sign is stepped over first.
Word WordOf(const CaretLine& line) {
    size_t first = line.column;
    while (first > 0 && (IsIdentifierChar(line.text[first - 1]) || line.text[first - 1] == '!')) {
        --first;
    }
    // At the end of the line this reads the terminating null of the string, which is allowed.
    size_t end = line.column + (line.text[line.column] == '!');
    end += IdentifierAt(line.text.c_str() + end).size();
    return {line.text.substr(first, end - first),
            {line.start + static_cast<int>(first), line.start + static_cast<int>(end)}};
}

std::string SelectedText(const CaretLine& line) {
    const size_t length = line.selection.end - line.selection.start;
    if (length == 0) return WordOf(line).text;
    // A selection that runs past the line is cut at its end. One of more than 254 characters gives
    // an empty text, which UseSelection ignores.
    return length <= kMaxSelection ? line.text.substr(line.column, length) : "";
}

void ExecuteAndReport(const std::string& text, size_t limit) {
    // A text over the limit is reported without any of it being executed.
    const Error error = text.size() > limit ? Error::LineTooLong : ExecCommandString(text);
    if (Failed(error)) ReportMacroError(error, text, ErrorSource::Interactive);
}

void MoveRunToCaret(SourceEditor& editor, const CaretLine& line) {
    // Moving the run makes sense only in the editor that shows the running macro.
    if (!g_Run.flags.Has(Run::Running | Run::Pause) || &editor != g_Run.editor.Get()) return;
    if (line.selection.start != line.selection.end) return;
    const bool atLineEnd = line.column == line.text.size();
    // With the caret at the end of the line, that position is passed on in place of the line's
    // start.
    SetNextStatement(*g_Run.currentMacro, atLineEnd ? line.selection.start : line.start);
}

void UseSelection(RunCommand command, const std::string& text) {
    if (text.empty()) return;
    // No limit is needed here, as SelectedText has already bounded a selection.
    if (command == RunCommand::PlotSelection) return ExecuteAndReport("Plot " + text, SIZE_MAX);

    const auto evaluate =
        g_Host->IsKeyDown(VK_SHIFT) ? g_HostTools.showValueBox : g_HostTools.showWatchWindow;
    const auto show = command == RunCommand::HelpOnSelection ? g_HostTools.showHelp : evaluate;
    if (show) show(text);
}

}  // namespace

Word WordAtCaret(const SourceEditor& editor) { return WordOf(CaretLine(editor)); }

void DispatchEditorCommand(RunCommand command, SourceEditor& editor) {
    const CaretLine line(editor);
    switch (command) {
        case RunCommand::SetNextStatement: return MoveRunToCaret(editor, line);
        case RunCommand::ExecuteLine: return ExecuteAndReport(line.text, kMaxExecutedLine);
        // The editor counts lines from 0, the condition from 1.
        case RunCommand::ToggleBreakpoint: return ToggleBreakpoint(line.number + 1);
        case RunCommand::PlotSelection:
        case RunCommand::HelpOnSelection:
        case RunCommand::EvaluateSelection: return UseSelection(command, SelectedText(line));
        case RunCommand::FindBlockStart:
            if (g_HostTools.findBlockStart) g_HostTools.findBlockStart(line.selection.start);
            return;
        default: return;
    }
}
