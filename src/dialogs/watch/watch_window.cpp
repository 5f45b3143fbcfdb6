#include "dialogs/watch/watch_window.h"

#include "dialogs/display/value_display.h"
#include "dialogs/engine/bound_values.h"
#include "dialogs/engine/dialog_proc.h"
#include "dialogs/watch/help_lookup.h"
#include "dialogs/watch/watch_output.h"
#include "interp/parse/keyword.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/debugger/break_condition.h"
#include "interp/run/error_report.h"
#include "interp/run/message_box.h"
#include "interp/run/pump.h"
#include "interp/run/source/line_reader.h"

namespace {

DialogSlot& Slot() { return GetDialogSlot(kWatchWindowId); }

// It outlives its window, which may be closed while a button's macro code runs.
WatchOutput& Watch() {
    static WatchOutput output(Slot());
    return output;
}

void RebuildInputList() {
    const ComboBox input = Watch().Input();
    const std::string typed = input.Text();
    input.Fill(
        KeywordList({Watch().IsSet(WatchOption::Commands), Watch().IsSet(WatchOption::Functions),
                     Watch().IsSet(WatchOption::SystemVariables)}));
    input.SetText(typed);
}

// Ctrl brings a text that is listed already to the top once more.
void AddToHistory(const std::string& text) {
    const ComboBox input = Watch().Input();
    if (text.empty()) return;
    if (!input.Lists(text) || (!input.Selection() && g_Host->IsKeyDown(VK_CONTROL))) {
        input.InsertAtTop(text);
    }
}

void Execute(const std::string& text) {
    const Error error = ExecCommandString(text);
    if (Failed(error)) ReportMacroError(error, ErrorSource::Interactive);
    AddToHistory(text);
}

void Evaluate(const std::string& text, Flags<Display> flags) {
    const bool hasValue = !ShowValue(text, &Watch(), flags).text.empty();
    if (hasValue && text.size() > kMaxLineLength) {
        ReportMacroError(Error::LineTooLong, text, ErrorSource::Interactive);
    }
    AddToHistory(text);
}

void Report(const std::string& text, Flags<Display> extra = {}) {
    Evaluate(text, Watch().ReportFlags() | extra);
    g_Host->ShowDataWindow(DataShow::Activate);
}

void PlotQuietly(const std::string& text) {
    if (Failed(ExecCommandString("Plot " + text))) g_Run.mainEval.error.statement.clear();
    AddToHistory(text);
}

void ShowSignature(const std::string& text) {
    const Cursor start = AfterBlanks(text.c_str());
    Cursor end = start;
    const Command keyword = ResolveBuiltin(end);
    const std::string_view word =
        keyword != Command::None ? TrimBlanks({start, end}) : IdentifierAt(start);
    ShowMessageBox(std::string(KeywordSignature(keyword)), std::string(word), MB_OK);
}

// The editor's own Find command opens the dialog, which is then the active window.
constexpr int kFindWhatField = 1152;

// The editor's Find dialog, once the command has opened it. It need not be active yet: the window
// manager may not have got round to that.
HWND EditorFindDialog() {
    HWND found = nullptr;
    const auto take = [](HWND window, LPARAM result) -> BOOL {
        if (!IsWindowVisible(window) || !GetDlgItem(window, kFindWhatField)) return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
    };
    EnumThreadWindows(GetCurrentThreadId(), take, reinterpret_cast<LPARAM>(&found));
    return found ? found : GetActiveWindow();
}

void FindInEditor(const std::string& text) {
    constexpr WPARAM kFindCommand = 57636;
    SendMessageA(g_Host->MainWindow(), WM_COMMAND, kFindCommand, 0);
    PumpPendingMessages(kAllMessages);
    SetDlgItemTextA(EditorFindDialog(), kFindWhatField, text.substr(0, text.find(' ')).c_str());
}

void Press(WatchButton button) {
    const std::string text = Watch().Input().Text();
    switch (button) {
        case WatchButton::Execute: return Execute(text);
        case WatchButton::Console: return g_Host->OpenConsoleWindow();
        case WatchButton::Data: return Report(text);
        case WatchButton::ShowValue: return Evaluate(text, Watch().ValueFlags());
        case WatchButton::Signature: return ShowSignature(text);
        case WatchButton::Help: return ShowHelp(text.empty() ? "Watchwindow" : text);
        case WatchButton::History: return Watch().ShowCallStack();
        case WatchButton::Labels: return Watch().ShowLabelList(false);
        case WatchButton::References: return Watch().ShowLabelList(true);
        case WatchButton::Variables: return Watch().ShowVariables();
        case WatchButton::Find: return FindInEditor(text);
        case WatchButton::Plot: return PlotQuietly(text);
        case WatchButton::Memory: return Report(text, Display::MemoryDump);
        case WatchButton::StopCondition: SetStopCondDialog(); return;
    }
}

// A button can run macro code for long, and the window has to stay usable from inside that run.
void OnButton(DialogSlot& slot, WatchButton button) {
    if (g_Run.currentMacro && g_Run.currentMacro->flags.Has(ContextFlag::OnlyStopInterrupts))
        return;
    slot.flags.Clear(DialogFlag::Busy);
    Press(button);
}

void OnOption(WatchOption option) {
    if (option >= WatchOption::Commands && option <= WatchOption::SystemVariables) {
        RebuildInputList();
    } else if (option == WatchOption::Hex) {
        g_HexDisplay = Watch().IsSet(option);
    }
}

void OnOpen(DialogSlot& slot) {
    const HGDIOBJ font = GetStockObject(SYSTEM_FIXED_FONT);
    SendMessageA(slot.Control(kWatchOutputBox), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SetDialogValue(slot, static_cast<int>(WatchOption::Hex), g_HexDisplay);
    Watch().ForgetList();
    RebuildInputList();
    g_WatchOutput = &Watch();
}

int WatchWindowCallback(DialogSlot& slot, const DialogMessage& message) {
    if (message.phase == Phase::Changed) {
        const auto [id, button] = slot.values.change;
        button ? OnButton(slot, WatchButton{kPushButtons[button - 1]}) : OnOption(WatchOption{id});
    } else if (message.phase == Phase::After) {
        if (message.message == WM_INITDIALOG) OnOpen(slot);
        if (message.message == WM_DESTROY) g_WatchOutput = nullptr;
    } else if (message.IsCommand(kWatchOutputBox) && message.Notification() == CBN_SELCHANGE) {
        Watch().OnSelection();
    }
    return 0;
}

}  // namespace

void ShowWatchWindow(std::string_view expression) {
    Slot().owner = WatchWindowCallback;
    const HWND owner = g_Host->IsIde() ? g_Host->MainWindow() : nullptr;
    const HWND window = ShowModelessDialog(owner, Slot(), "MAKCOM");
    if (!window || expression.empty()) return;
    Watch().Input().SetText(std::string(expression));
    PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(WatchButton::ShowValue), 0);
}
