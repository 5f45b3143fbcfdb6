/*
 * Opens the console windows and handles the keys that mean something special in them.
 * HandleConsoleKey passes Enter to EnterLine, which has the caret's line evaluated, writes a
 * result below it and then places the caret. g_Console carries the display switches and the prompt
 * mode from one line to the next, shared by the consoles, until OpenConsoleWindow resets it.
 */
#include "ide/windows/console/console.h"

#include "ide/windows/console/console_line.h"
#include "ide/windows/edit_window.h"
#include "ide/windows/pad_doc.h"
#include "ide/windows/text_windows.h"
#include "ide/windows/window_table.h"
#include "platform/files/file_doc.h"
#include "platform/files/file_system.h"
#include "platform/files/program_folders.h"

namespace {

constexpr char kPrompt[] = ". ";
constexpr char kLineBreak[] = "\r\n";

ConsoleState g_Console;

void OpenPlainConsole() {
    EditWindow* const window = FindOrOpenScratchWindow(kConsoleName, kConsoleWindowNumber);
    if (!window) return;
    window->Activate(false);
    window->ReplaceWholeText("");
}

void OpenConsoleFile() {
    const std::string path = ConsoleFilePath();
    if (!FindFile(path) && !FileDocument().SaveFile(path, {})) return;
    const auto reservation = ReserveWindowNumber(kConsoleFileWindowNumber);
    EditWindow* const window = OpenTextWindow(path);
    if (!window) return;
    // Existing text is kept. A caret still at offset 0 goes to the end, and one further on stays
    // where the user left it.
    if (window->Length() == 0) {
        window->ReplaceSelection("ClearVar\r\n");
    } else if (window->GetSelection().end == 0) {
        window->MoveCaret(window->Length());
    }
}

void WriteResult(EditWindow& window, int line, const std::string& result) {
    // The last line has no break to write behind, so one is put in front: a result of 42 is then
    // inserted as a break, "= 42" and another break.
    const bool hasLineBreak = line + 1 < window.LineCount();
    window.MoveCaret(window.LineStart(line + 1));
    window.ReplaceSelection((hasLineBreak ? "= " : "\r\n= ") + result + kLineBreak);
}

// At the end of the text the caret moves on to a fresh line. Further up it stays where it was, so
// that a line can be changed and tried again.
void PlaceCaret(EditWindow& window, int line, int caretBefore) {
    int next = window.LineOfOffset(window.Caret());
    // The caret is still on the entered line if nothing was written below it. The following line
    // is then the target, and a break is added if there is none.
    if (next == line) {
        next = line + 1;
        if (next >= window.LineCount() - 1) window.MoveCaret(window.Length());
        if (next >= window.LineCount()) window.ReplaceSelection(kLineBreak);
    }
    const std::string text = window.Line(next);
    // A prompt that already stands there is used again instead of being written twice.
    if (text == kPrompt) {
        window.MoveCaret(window.LineStart(next) + static_cast<int>(text.size()));
    } else if (!text.empty()) {
        // WriteResult inserts only below the entered line, so the earlier offset still fits.
        window.MoveCaret(caretBefore);
    } else if (g_Console.prompts) {
        window.MoveCaret(window.LineStart(next));
        window.ReplaceSelection(kPrompt);
    }
}

// The line may run for long, and the window be closed meanwhile.
void EnterLine(EditWindow& window) {
    // Read before the evaluation, because the executed line may itself write to this window:
    // AppendConsoleText, for one, moves the caret.
    const int caret = window.Caret();
    const int line = window.LineOfOffset(caret);
    const ConsoleAnswer answer = EvaluateConsoleLine(window.Line(line), g_Console);
    if (!window.Handle() || answer.keepsCaret) return;
    if (!answer.result.empty()) WriteResult(window, line, answer.result);
    PlaceCaret(window, line, caret);
    window.Activate(true);
}

}  // namespace

std::string ConsoleFilePath() { return g_ProgramDir + kConsoleFileName; }

void OpenConsoleWindow() {
    g_Console = {};
    g_Host->IsKeyDown(VK_SHIFT) ? OpenPlainConsole() : OpenConsoleFile();
}

void AppendConsoleText(std::string_view text) {
    EditWindow* const window = FindTextWindow(ConsoleFilePath());
    if (!window) return;
    window->MoveCaret(window->Length());
    window->ReplaceSelection(std::string(text));
}

// Ctrl+Enter types a line feed.
bool HandleConsoleKey(EditWindow& window, char key) {
    if (key == '\r' && window.Document().IsConsole()) {
        EnterLine(window);
    } else if (key == '\n' && g_Console.prompts) {
        window.ReplaceSelection(std::string(kLineBreak) + kPrompt);
    } else {
        return false;
    }
    return true;
}
