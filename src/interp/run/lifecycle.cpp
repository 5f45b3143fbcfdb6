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

MacroContext& TopContext() { return *g_Run.topContext; }

// The group name lasts from one run to the next: a macro without a name keeps the last one.
void RenewTopContext() {
    MacroContext& top = TopContext();
    std::string groupName = std::move(top.groupName);
    top = MacroContext(g_Run.mainEval, g_Run);
    top.groupName = std::move(groupName);
}

// What the empty macro of command strings has acquired stays, and is released with this run's.
Error PrepareRun(std::shared_ptr<MacroText> text) {
    MacroContext& top = TopContext();
    DeleteMacroVariables(top);
    g_RunHasDeclarations = false;
    RenewTopContext();
    top.flags = kDefaultBreakOptions;
    g_Run.currentMacro = nullptr;
    g_Run.mainEval.flags = {};
    g_Run.mainEval.error.statement.clear();
    g_Run.exitCommand.clear();
    g_Utf8Mode = false;
    ResetMessageBoxNesting();
    ForgetLastMessageBox();
    ClearMacroModules();
    if (g_Run.breakCrc == 0 || g_Run.editor.Get()) DropForeignBreakCondition();

    top.folder = g_MacroDir;
    top.editor = g_Run.editor;
    RETURN_IF_FAILED(EnterMacro(top, std::move(text)));
    g_Lifecycle.runStart();
    return Error::None;
}

// A text that begins with a digit or a sign such as ';' is switched off.
void RunExitCommand() {
    const std::string command = std::exchange(g_Run.exitCommand, {});
    if (command.empty() || (command[0] > ' ' && command[0] <= '>')) return;
    TopContext().skipState = {};
    (void)ExecCommandString(command);  // Nobody is left to be told.
}

void ReleaseVariables() {
    DeleteMacroVariables(TopContext());
    g_Run.objects.FreeAll();
    g_Run.lists.DeleteAll();
    g_Run.currentMacro = nullptr;
    RenewTopContext();
    g_Run.mainEval.pool.FreeCached();
    DdeAdviseVariable({});
}

void EndMacroRun() {
    StopAllMacroThreads();
    if (g_Hooks.clearDialogBusyFlags) g_Hooks.clearDialogBusyFlags();
    if (!g_Run.currentMacro) return;

    PumpRunMessages(kMessagesAroundRun);
    g_Lifecycle.closeDialogs();
    g_Lifecycle.stopRecording();
    g_Lifecycle.saveKeptVariables(TopContext());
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

// Here, where a context is complete. The evaluator is a member before the top context, so it is
// there when the context takes its address.
RunState::RunState() : topContext(std::make_unique<MacroContext>(mainEval, *this)) {}

RunState::~RunState() = default;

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
    RunMacro(TopContext(), label);

    RunExitCommand();
    if (g_Run.profilerOn) WriteProfilerReport(TopContext());
    EndMacroRun();
    return Error::None;
}

MacroContext& RunEmptyMacro() {
    if (!g_Run.currentMacro) {
        g_Run.editor = {};
        // Without memory for its tables the macro has no variables, which its statements report.
        (void)PrepareRun(std::make_shared<MacroText>("", ""));
    }
    return g_Run.currentMacro ? *g_Run.currentMacro : TopContext();
}

Error EnterMacro(MacroContext& context, std::shared_ptr<MacroText> text) {
    context.text = std::move(text);
    context.readPos = context.furthestPos = context.place.lineStart = context.text->Begin();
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
    context.run->currentMacro = &context;
    g_MacroDir = context.folder;
    context.run->editor = context.editor;
}

void AbandonRun() {
    // The scopes that would have put these back are gone. The lock refuses all but its owner.
    while (pthread_mutex_unlock(g_NameTableLock.native_handle()) == 0) {
    }
    g_Lifecycle.threadAbandoned(GetCurrentThreadId());
    Evaluator& eval = g_Run.mainEval;
    eval.statement = nullptr;
    eval.error.executing = "";
    ForgetTypedText();
    eval.flags = {};
    eval.error.caught = Error::None;
    eval.parameterSlots = eval.textNesting = eval.strExecuteDepth = 0;
    eval.scratch.DropTo(0);
    eval.pool.DropTo(0);
    if (g_Run.currentMacro) MakeCurrent(TopContext());
    g_Run.Stop();
    EndMacroRun();
    RunActivity::Reset();
}
