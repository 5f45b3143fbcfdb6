#include "ide/crash_recovery.h"

#include <optional>
#include <utility>

#include "ide/framework/application.h"
#include "ide/windows/window_table.h"
#include "interp/run/debugger/run_commands.h"
#include "interp/run/error_report.h"
#include "interp/run/lifecycle.h"
#include "platform/config/protocol.h"
#include "platform/native/exception_guard.h"

namespace {

std::optional<std::string> g_CrashedLine;

void ReportCrashedLine(const std::string& line) {
    const std::string text = "Bei Ausf\xFChrung der Zeile\r>> " + line +
                             " <<\rwurde das Quodra-Programm unerwartet beendet !\r\r"
                             "Falls durch den Fehler interne Datenstrukturen besch\xE4"
                             "digt wurden, kann sich Quodra unerwartet verhalten.\r"
                             "In dem Fall sollte Quodra beendet und neu gestartet werden.";
    ProtocolWrite(text);
    Application::Instance().DoMessageBox(text);
}

}  // namespace

// What the crash has damaged may make any of this fail in turn.
void NoteCrash() {
    if (!g_CrashedLine) {
        g_CrashedLine.emplace();
        RunGuarded([] {
            g_CrashedLine = RunningLineText();
            if (g_Run.IsMacroRunning()) ReportMacroError(Error::None);
        });
    }
    g_Run.Stop();
}

void RecoverFromCrash() {
    // Windows itself may have swallowed the fault, in a procedure that is not ours.
    if (RunActivity::Any()) NoteCrash();
    if (!g_CrashedLine) return;

    RunGuarded(AbandonRun);
    RunActivity::Reset();
    UpdateEditStatus();
    ReportCrashedLine(*std::exchange(g_CrashedLine, {}));
}
