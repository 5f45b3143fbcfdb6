// Quodrex, the interpreter without the IDE: it runs one macro and ends.
//
// It has no window and no message loop of its own, since a running macro pumps messages itself.
// Its exit code is always 0.

#include "platform/win32.h"

#include <ole2.h>

#include "dialogs/all_builtins.h"
#include "dialogs/host_tools.h"
#include "host/command_line.h"
#include "host/start_macro.h"
#include "interp/run/debugger/run_commands.h"
#include "interp/run/error_report.h"
#include "interp/run/lifecycle.h"
#include "interp/run/pump.h"
#include "platform/config/protocol.h"
#include "platform/files/file_doc.h"
#include "platform/files/paths.h"
#include "platform/native/exception_guard.h"
#include "services/ipc/dde/dde_server.h"

namespace {

void ShowNotice(const std::string& text) { g_Host->ShowBox(GetActiveWindow(), text, "", MB_OK); }

// What to run, if anything. Leaves the arguments where the macro reads them.
std::optional<MacroRequest> ChooseMacro(std::string_view commandLine) {
    const StartMacro start = FindStartMacro();
    const CommandLine parts = SplitCommandLine(commandLine, start.ownsProgram);
    g_Run.cells.SetStrResult(parts.arguments);

    MacroRequest request{.name = parts.macro.empty() ? start.path : parts.macro,
                         .label = parts.label};
    if (request.name.empty() || request.name.size() > kMaxJoinedPath) return {};
    if (parts.macro.empty() && start.resource) {
        request.text = MacroText::Open(WithoutResourceTrailer(*start.resource), start.path);
        if (!request.text) {
            g_FileFeedback.report(FileProblem::CannotLoad, start.path);
            return {};
        }
    }
    return request;
}

void ReportFatalException() {
    const std::string text = "Bei Ausf\xFChrung der Zeile\r\n>> " + RunningLineText() +
                             " <<\r\nist ein Ausnahmefehler aufgetreten !\r\n"
                             "Die Anwendung muss daher beendet werden.";
    ProtocolWrite(text);
    ShowNotice(text);
}

void RunGuardedMacro(MacroRequest request) {
    constexpr int kMessagesAfterRun = 1000;
    QueueMacroStart(std::move(request));
    if (RunGuarded([] { DispatchRunCommand(RunCommand::Go, QUEUED_MACRO_START); })) {
        ReportFatalException();
        RunGuarded([] { AbandonRun(); });
    } else {
        PumpRunMessages(kMessagesAfterRun);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, char* commandLine, int) {
    Host host;
    g_Host = &host;
    g_HostTools = DialogTools(Debugger::Absent);
    if (FAILED(OleInitialize(nullptr))) {
        ShowNotice("OLE_INIT_FAILED");
        return 0;
    }
    if (const Error error = InitInterpreter(); Failed(error)) {
        ReportMacroError(error, ErrorSource::Interactive);
        return 0;
    }
    if (const std::string complaint = RegisterAllBuiltins(); !complaint.empty()) {
        ShowNotice(complaint);
        return EXIT_FAILURE;
    }
    DdeServerInit();
    if (auto request = ChooseMacro(commandLine)) RunGuardedMacro(std::move(*request));
    DdeServerUninit();
    ShutdownInterpreter();
    OleUninitialize();
    return 0;
}
