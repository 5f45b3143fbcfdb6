#include "interp/run/lifecycle.h"

#include "interp/hooks.h"
#include "interp/parse/scopes.h"
#include "interp/run/calls/calls.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/calls/macro_threads.h"
#include "interp/run/debugger/break_condition.h"
#include "interp/run/debugger/profiler.h"
#include "interp/run/debugger/run_commands.h"
#include "interp/run/debugger/stepping.h"
#include "interp/run/error_report.h"
#include "interp/run/main_loop.h"
#include "interp/run/message_box.h"
#include "interp/run/pump.h"
#include "interp/run/status_cells.h"
#include "interp/values/objects.h"
#include "interp/values/string_list.h"
#include "platform/config/protocol.h"
#include "platform/config/settings.h"
#include "platform/files/program_folders.h"
#include "platform/wide_text.h"

namespace {

constexpr int kMessagesAroundRun = 500;
constexpr auto kDefaultBreakOptions = kBreakOptions.Without(ContextFlag::ReportDllFaults);

// The context of the run's top-level macro, on the interpreter thread.
MacroContext NewTopContext() { return {g_Evaluator, g_Run}; }

MacroContext g_TopContext = NewTopContext();

// The group name lasts from one run to the next: a macro without a name keeps the last one.
void RenewTopContext() {
    std::string groupName = std::move(g_TopContext.groupName);
    g_TopContext = NewTopContext();
    g_TopContext.groupName = std::move(groupName);
}

// What the empty macro of command strings has acquired stays, and is released with this run's.
Error PrepareRun(std::shared_ptr<MacroText> text) {
    DeleteMacroVariables(g_TopContext);
    RenewTopContext();
    g_TopContext.flags = kDefaultBreakOptions;
    g_MacroContext = nullptr;
    g_Evaluator.flags = {};
    g_Evaluator.error.statement.clear();
    g_Run.exitCommand.clear();
    g_Utf8Mode = false;
    ResetMessageBoxNesting();
    ForgetLastMessageBox();
    ClearMacroModules();
    if (g_Run.breakCrc == 0 || g_Run.editor.Get()) DropForeignBreakCondition();

    g_TopContext.folder = g_MacroDir;
    g_TopContext.editor = g_Run.editor;
    RETURN_IF_FAILED(EnterMacro(g_TopContext, std::move(text)));
    g_Lifecycle.runStart();
    return Error::None;
}

// A text that begins with a digit or a sign such as ';' is switched off.
void RunExitCommand() {
    const std::string command = std::exchange(g_Run.exitCommand, {});
    if (command.empty() || (command[0] > ' ' && command[0] <= '>')) return;
    g_TopContext.skipState = {};
    (void)ExecCommandString(command);  // Nobody is left to be told.
}

void ReleaseVariables() {
    DeleteMacroVariables(g_TopContext);
    g_Run.objects.FreeAll();
    g_Run.lists.DeleteAll();
    g_MacroContext = nullptr;
    RenewTopContext();
    g_Evaluator.pool.FreeCached();
    DdeAdviseVariable({});
}

void EndMacroRun() {
    StopAllMacroThreads();
    if (g_Hooks.clearDialogBusyFlags) g_Hooks.clearDialogBusyFlags();
    if (!g_MacroContext) return;

    PumpRunMessages(kMessagesAroundRun);
    g_Lifecycle.closeDialogs();
    g_Lifecycle.stopRecording();
    g_Lifecycle.saveKeptVariables(g_TopContext);
    g_Lifecycle.freeLibraries();
    g_Run.Stop();
    g_QueuedCommand.Discard();
    ReleaseVariables();
    g_Lifecycle.releaseResources();
    g_Lifecycle.runEnded();

    g_Run.exitCommand.clear();
    if (g_Run.breakCrc == 0) SetBreakCondition({});
    if (g_Run.stepMode < StepMode::StartStepping) g_Run.stepMode = StepMode::None;
    g_Host->UpdateEditStatus();
}

}  // namespace

Error InitInterpreter() {
    SettleProgramFolders();
    InitProtocol();
    const Settings settings = ReadSettings();
    g_CallStackSize = settings.callStackSize;
    g_DialogColor = settings.dialogColor;
    g_ConfigFlags = settings.configFlags;
    g_MacroSearchDir = g_ProgramDir;
    return LoadLanguageTables();
}

void ShutdownInterpreter() {
    EndMacroRun();
    ClearMacroModules();
    g_Lifecycle.shutDown();
}

Error RunMacroText(std::shared_ptr<MacroText> text, std::string_view label) {
    const RunActivity activity;
    g_Run.flags = (g_Run.flags & Run::Tracing) | Run::Running;
    if (const Error error = PrepareRun(std::move(text)); Failed(error)) {
        g_Run.Stop();
        return error;
    }
    g_Run.stepArmed = !label.empty();
    g_Host->UpdateEditStatus();
    PumpRunMessages(kMessagesAroundRun);
    StartProfilerClock(g_Run);
    RunMacro(g_TopContext, label);

    RunExitCommand();
    if (g_Run.profilerOn) WriteProfilerReport(g_TopContext);
    EndMacroRun();
    return Error::None;
}

MacroContext& RunEmptyMacro() {
    if (!g_MacroContext) {
        g_Run.editor = {};
        // Without memory for its tables the macro has no variables, which its statements report.
        (void)PrepareRun(std::make_shared<MacroText>("", ""));
    }
    return g_MacroContext ? *g_MacroContext : g_TopContext;
}

Error EnterMacro(MacroContext& context, std::shared_ptr<MacroText> text) {
    context.text = std::move(text);
    context.readPos = context.furthestPos = context.lineStart = context.text->Begin();
    context.labels = std::make_shared<LabelTable>();
    if (!context.locals) context.locals = CreateLocalTable();
    if (!context.locals) return Error::OutOfMemory;

    if (!context.text->Name().empty()) {
        context.folder = context.text->Folder();
        if (!context.flags.Has(ContextFlag::SharesLocals)) context.groupName = context.text->Name();
    }
    MakeCurrent(context);
    context.matrixBase = 0;
    context.matrixRowOrder = false;
    context.run->cells.oleError = 0;
    context.run->cells.errorInfo = 0;
    return Error::None;
}

void MakeCurrent(MacroContext& context) {
    g_MacroContext = &context;
    g_MacroDir = context.folder;
    context.run->editor = context.editor;
}

void AbandonRun() {
    // The scopes that would have put these back are gone. The lock refuses all but its owner.
    while (pthread_mutex_unlock(g_NameTableLock.native_handle()) == 0) {
    }
    g_Evaluator.statement = nullptr;
    g_Evaluator.error.executing = "";
    ForgetTypedText();
    g_Evaluator.flags = {};
    g_Evaluator.error.caught = Error::None;
    g_Evaluator.parameterSlots = g_Evaluator.textNesting = g_Evaluator.strExecuteDepth = 0;
    g_Evaluator.scratch.DropTo(0);
    g_Evaluator.pool.DropTo(0);
    if (g_MacroContext) MakeCurrent(g_TopContext);
    g_Run.Stop();
    EndMacroRun();
    RunActivity::Reset();
}
