#include "ide/main_frame.h"

#include "dialogs/plot/images.h"
#include "dialogs/watch/help_lookup.h"
#include "ide/builder/compile_dialog.h"
#include "ide/help/help_dialog.h"
#include "ide/input_dialog.h"
#include "ide/menus/user_menus.h"
#include "ide/options.h"
#include "ide/resource_ids.h"
#include "ide/separate_process.h"
#include "ide/window_positions.h"
#include "ide/windows/console/console.h"
#include "ide/windows/console/data_window.h"
#include "ide/windows/edit_window.h"
#include "ide/windows/pad_doc.h"
#include "ide/windows/session.h"
#include "ide/windows/text_windows.h"
#include "ide/windows/window_table.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/debugger/editor_commands.h"
#include "interp/run/debugger/profiler.h"
#include "interp/run/debugger/run_commands.h"
#include "interp/run/debugger/stepping.h"
#include "interp/run/pump.h"
#include "platform/config/ini_file.h"
#include "platform/files/file_system.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"
#include "platform/gui/viewer_codes.h"

namespace {

constexpr char kPositionName[] = "Main";
constexpr size_t kMaxCommandLength = 127;

// In the order of the pictures in draw_pictures.py.
// clang-format off
constexpr UINT kButtons[] = {
    IDM_FILE_NEW, IDM_FILE_OPEN, IDM_FILE_SAVE, Toolbar::kSeparator,
    IDM_EDIT_CUT, IDM_EDIT_COPY, IDM_EDIT_PASTE, Toolbar::kSeparator,
    IDM_FILE_PRINT, Toolbar::kSeparator,
    IDM_RUN, IDM_DEBUG_STOP, Toolbar::kSeparator,
    IDM_DEBUG_SINGLE_STEP, IDM_DEBUG_STEP_OVER, IDM_DEBUG_STEP_OUT, IDM_DEBUG_RUN_TO_CURSOR,
    IDM_DEBUG_WATCH_WINDOW, IDM_WINDOW_CONSOLE, IDM_HELP_SYNTAX};
// clang-format on

bool StartsRun(RunCommand command) {
    return command == RunCommand::Go || command == RunCommand::SingleStep ||
           command == RunCommand::RunToCursor || command == RunCommand::StepOver;
}

// The Data window hands its commands back to the editor that was used before it.
EditWindow* EditorToDebug() {
    const EditWindow* const current = CurrentEditWindow();
    EditWindow* const previous = PreviousEditWindow();
    if (current && previous && current->Document().IsDataWindow()) previous->Activate(false);
    return CurrentEditWindow();
}

// What the Console and the Data window hold is not run as a macro, unless Shift insists.
void RouteDebugCommand(RunCommand command) {
    const EditWindow* const editor = EditorToDebug();
    if (!editor) return;
    const bool shift = g_Host->IsKeyDown(VK_SHIFT);
    const bool console = editor->Document().IsConsole();
    if (!shift && !g_Run.IsMacroRunning() && command != RunCommand::EvaluateSelection) {
        if (editor->Document().IsDataWindow() || (console && StartsRun(command))) return;
    }
    if (command == RunCommand::Go && shift && !console) command = RunCommand::Continue;
    if (command == RunCommand::Continue && console) command = RunCommand::Go;
    DispatchRunCommand(command);
}

void OnDebugStop() {
    g_Host->IsKeyDown(VK_CONTROL) ? StopLastProcess() : DispatchRunCommand(RunCommand::Stop);
}

void OnDeferredCommand(const WindowMessage& message) {
    DispatchRunCommand(static_cast<RunCommand>(message.wParam), message.lParam);
}

void OnFileNewWizard() {
    QueueMacroStart({.name = GetProgramPath("AppWizard.mac")});
    RestartWith(RunCommand::Go, QUEUED_MACRO_START);
}

void OnStartSeparateProcess() {
    const bool custom = g_Host->IsKeyDown(VK_SHIFT);
    const EditWindow* const editor = CurrentEditWindow();
    if (!editor || editor->Document().IsConsole() || editor->Document().IsDataWindow()) {
        MessageBeep(MB_OK);
        return;
    }
    TextDocument& document = editor->Document();
    if (!document.SaveModified()) return;
    if (document.GetPathName().empty()) {
        MessageBeep(MB_OK);
        return;
    }
    StartSeparateProcess(
        document.GetPathName(),
        custom ? ProgramIni().GetString("Path", "QuodrexR", kCustomRuntime) : kStandardRuntime);
}

// The new process would take a key that is still held for a wish of its user.
void WaitUntilCtrlIsReleased() {
    constexpr int kMessagesPerPoll = 10;
    constexpr DWORD kPollMs = 10;
    while (g_Host->IsKeyDown(VK_CONTROL) && PumpPendingMessages(kMessagesPerPoll)) Sleep(kPollMs);
}

void OnBuildCompile() {
    const EditWindow* const editor = CurrentEditWindow();
    if (editor) CompileDialog({editor->Document().GetPathName(), editor->Text()}).DoModal();
}

// Away from any word it is the character behind the selection, such as an operator.
std::string HelpWordOf(const SourceEditor& editor) {
    constexpr size_t kMaxWord = 254;
    const std::string word = WordAtCaret(editor).text;
    if (!word.empty()) return word.size() <= kMaxWord ? word : "";
    const size_t end = editor.GetSelection().end;
    const std::string next = editor.Text().substr(end, 1);
    return end > 0 || next >= "A" ? next : "";
}

void OnHelpWord() {
    const EditWindow* const editor = CurrentEditWindow();
    ShowHelp(editor ? HelpWordOf(*editor) : "");
}

void OnPlotValue(const WindowMessage& message) { ShowPlotCursor(message.wParam, message.lParam); }

}  // namespace

IdeMainFrame::IdeMainFrame() {
    Map(this)
        .Message(WM_WINDOWPOSCHANGED, &IdeMainFrame::OnWindowPosChanged)
        .Message(WM_ENDSESSION, &IdeMainFrame::OnEndSession)
        .Message(WM_RUN_COMMAND, OnDeferredCommand)
        .Message(WM_PLOT_CURSOR, OnPlotValue)
        .Command(IDM_FILE_NEW_WIZARD, OnFileNewWizard)
        .Command(IDM_VIEW_ON_DESKTOP, [] { g_Options.onDesktop = !g_Options.onDesktop; })
        .Update(IDM_VIEW_ON_DESKTOP, [](CommandState& item) { item.checked = g_Options.onDesktop; })
        .Command(IDM_VIEW_INI_FILE, [] { OpenTextWindow(MakeIniPath()); })
        .Command(IDM_RUN, &IdeMainFrame::OnRun)
        .Command(IDM_EXECUTE_COMMAND, &IdeMainFrame::OnExecuteCommand)
        .Command(IDM_START_PROCESS, OnStartSeparateProcess)
        .Command(IDM_STOP_PROCESS, StopLastProcess)
        .Update(IDM_STOP_PROCESS, [](CommandState& item) { item.enabled = IsLastProcessRunning(); })
        .Command(IDM_BUILD_COMPILE, OnBuildCompile)
        .Command(IDM_WINDOW_CONSOLE, OpenConsoleWindow)
        .Command(IDM_WINDOW_DATA, [] { ShowDataWindow(DataShow::Activate); })
        .Command(IDM_HELP_DIALOG, CreateHelpDialog)
        .Command(IDM_HELP_SYNTAX, [] { ShowHelp(""); })
        .Command(IDM_HELP_WORD, OnHelpWord);
    MapDebugMenu();
}

void IdeMainFrame::MapDebugMenu() {
    auto map = Map(this);
    for (const UINT id :
         {IDM_DEBUG_GO, IDM_DEBUG_START_AT_LABEL, IDM_DEBUG_CONTINUE, IDM_DEBUG_SINGLE_STEP,
          IDM_DEBUG_STEP_OVER, IDM_DEBUG_STEP_OUT, IDM_DEBUG_RUN_TO_CURSOR, IDM_DEBUG_SHOW_VALUE}) {
        map.Command(id, [id] { RouteDebugCommand(static_cast<RunCommand>(id)); });
    }
    for (const UINT id :
         {IDM_DEBUG_TRACE, IDM_DEBUG_DISABLE_STOP, IDM_DEBUG_PROFILER, IDM_DEBUG_WATCH_WINDOW}) {
        map.Command(id, [id] { DispatchRunCommand(static_cast<RunCommand>(id)); });
    }
    map.Command(IDM_EXECUTE_GO, [] { RouteDebugCommand(RunCommand::Go); })
        .Command(IDM_DEBUG_SHOW_VALUE_NOW, [] { RouteDebugCommand(RunCommand::EvaluateSelection); })
        .Command(IDM_DEBUG_STOP, OnDebugStop)
        .Update(IDM_DEBUG_TRACE,
                [](CommandState& item) { item.checked = g_Run.traceMode != TraceMode::Off; })
        .Update(IDM_DEBUG_DISABLE_STOP,
                [](CommandState& item) { item.checked = g_Run.stopDisabled; })
        .Update(IDM_DEBUG_PROFILER, [](CommandState& item) { item.checked = g_Run.profilerOn; });
}

bool IdeMainFrame::OnCreate() {
    if (!MdiFrame::OnCreate() || !toolBar_.Create(*this, IDR_MAIN, kButtons) ||
        !statusBar_.Create(*this)) {
        return false;
    }
    SetTitle("Quodra64");
    RestoreWindowPos(Handle(), kPositionName);
    return true;
}

bool IdeMainFrame::OnCmdMsg(const RoutedCommand& command) {
    if (command.id < IDM_DEBUG_FIRST) return true;
    if (command.id < IDM_USER_FIRST || command.id > IDM_USER_LAST) {
        return MdiFrame::OnCmdMsg(command);
    }
    if (!command.update && command.code == 0) RunUserMenuCommand(command.id);
    return true;
}

void IdeMainFrame::OnWindowPosChanged(const WindowMessage& message) {
    if (HasMovedOrResized(message.lParam)) SaveWindowPos(Handle(), kPositionName);
    Default(message);
}

void IdeMainFrame::OnClosing() {
    SaveOpenWindowList();
    DispatchRunCommand(RunCommand::Stop);
}

// Windows ends the process as soon as this returns.
void IdeMainFrame::OnEndSession(const WindowMessage& message) {
    if (!message.wParam) return;
    SaveOpenWindowList();
    WriteWindowPositions();
    WriteOptions();
}

void IdeMainFrame::OnExecuteCommand() {
    if (lastCommand_.empty()) lastCommand_ = "MsgBox \"Hallo\"";
    InputDialog dialog("Execute", "Command String:", lastCommand_, kMaxCommandLength);
    if (dialog.DoModal() == IDOK) (void)ExecCommandLine(std::string(lastCommand_), true);
}

void IdeMainFrame::OnRun() {
    if (g_Host->IsKeyDown(VK_CONTROL)) {
        WaitUntilCtrlIsReleased();
        OnStartSeparateProcess();
    } else if (CurrentEditWindow()) {
        RouteDebugCommand(RunCommand::Go);
    } else {
        RunMacroFile();
    }
}

void IdeMainFrame::RunMacroFile() {
    std::string path = GetProgramPath("Run.mac");
    if (!FindFile(path)) {
        if (lastMacroFile_.empty()) lastMacroFile_ = path;
        InputDialog dialog("Run Macro", "File Name:", lastMacroFile_, kMaxJoinedPath);
        if (dialog.DoModal() != IDOK) return;
        path = MakeFullPath(g_ProgramDir, lastMacroFile_).value_or(lastMacroFile_);
    }
    (void)ExecCommandLine("Startmacro \"" + path + '"', true);
}
