#include "ide/app.h"

#include "dialogs/all_builtins.h"
#include "dialogs/engine/dialog_slot.h"
#include "dialogs/host_tools.h"
#include "ide/crash_recovery.h"
#include "ide/framework/dialog.h"
#include "ide/last_folder.h"
#include "ide/main_frame.h"
#include "ide/menus/user_menus.h"
#include "ide/options.h"
#include "ide/resource_ids.h"
#include "ide/window_positions.h"
#include "ide/windows/child_frame.h"
#include "ide/windows/edit_window.h"
#include "ide/windows/pad_doc.h"
#include "ide/windows/session.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/error_report.h"
#include "interp/run/lifecycle.h"
#include "platform/files/program_folders.h"
#include "platform/native/exception_guard.h"
#include "services/ipc/dde/dde_server.h"

#include <ole2.h>

namespace {

constexpr size_t kRecentFileCount = 20;

}  // namespace

IdeApplication::IdeApplication() : Application("Quodra") {
    Map(this)
        .Command(IDM_ABOUT, [] { Dialog(IDD_ABOUT).DoModal(); })
        .Command(IDM_NEW_DOCUMENT, [this] { DocTemplate().OpenDocumentFile(); });
}

bool IdeApplication::InitInstance() {
    SettleProgramFolders();
    g_Host = &host_;
    g_HostTools = DialogTools(Debugger::Present);
    // The editors colour the names in the language tables.
    if (const Error error = LoadLanguageTables(); Failed(error)) {
        DoMessageBox(ErrorMessage(error));
        return false;
    }
    LoadEditingControl();
    if (FAILED(OleInitialize(nullptr))) {
        DoMessageBox("OLE_INIT_FAILED");
        return false;
    }
    LoadStdProfileSettings(kRecentFileCount);
    AddDocTemplate(DocumentTemplate::Make<TextDocument, EditorFrame, EditWindow>(IDR_MAIN));
    if (!(new IdeMainFrame)->LoadFrame(IDR_MAIN)) return false;
    ReopenWindowList();
    ShowWindow(MainWindow(), ShowCommand());
    SetupUserMenus(MainWindow());
    UpdateWindow(MainWindow());
    return true;
}

int IdeApplication::Run() {
    if (const Error error = InitInterpreter(); Failed(error)) {
        DoMessageBox(ErrorMessage(error));
        return EXIT_FAILURE;
    }
    if (const std::string complaint = RegisterAllBuiltins(); !complaint.empty()) {
        DoMessageBox(complaint);
        return EXIT_FAILURE;
    }
    DdeServerInit();
    ReadOptions();
    ReportDamagedSettings();
    StartCommandLineMacro();

    const int exitCode = RunUntilClosed();

    // Whatever the libraries of a macro do when they are released, the settings are safe by then.
    WriteWindowPositions();
    WriteOptions();
    DdeServerUninit();
    RunGuarded(ShutdownInterpreter);
    OleUninitialize();
    return exitCode;
}

// A macro's Terminate ends the loop with the documents still open, and they must have their say.
int IdeApplication::RunUntilClosed() {
    int exitCode = EXIT_SUCCESS;
    for (;;) {
        if (RunGuarded([&] { exitCode = Application::Run(); })) {
            NoteCrash();
        } else if (MainFrame()) {
            MainFrame()->Send(WM_CLOSE);
        } else {
            return exitCode;
        }
    }
}

void IdeApplication::StartCommandLineMacro() {
    const std::string line = CommandLine().substr(0, CommandLine().find_last_not_of(' ') + 1);
    if (line.empty()) return;
    const std::string quoted = line.starts_with('"') ? line : '"' + line + '"';
    const EditedDocument* const opened = g_Options.loadMacro ? OpenDocumentFile(quoted) : nullptr;
    if (!g_Options.executeMacro || (g_Options.loadMacro && !opened)) return;

    // The interpreter would look for a relative name beside the program, and run another file.
    const std::string name = opened ? '"' + opened->GetPathName() + '"' : quoted;
    (void)ExecCommandLine("Startmacro " + name, true);
}

bool IdeApplication::PreTranslateMessage(MSG& message) {
    RecoverFromCrash();
    return TranslateHotkey(message) || Application::PreTranslateMessage(message) ||
           FilterDialogMessage(message);
}

bool IdeApplication::OnIdle(int count) {
    RecoverFromCrash();
    ReportDamagedSettings();
    return Application::OnIdle(count);
}

void IdeApplication::ProcessFault() { NoteCrash(); }

std::optional<std::string> IdeApplication::DoPromptFileName(FileDialogMode mode,
                                                            const std::string& proposal) {
    const auto path = PromptForFile(
        {.mode = mode,
         .owner = MainWindow(),
         .proposal = proposal,
         .extension = "mac",
         .filter =
             "Macros (*.mac)|*.mac|Text Files (*.txt, *.ini)|*.txt;*.ini|All Files (*.*)|*.*|",
         .folder = g_LastFolder});
    if (path) RememberFileFolder(*path);
    return path;
}
