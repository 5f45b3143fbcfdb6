#include "services/ipc/dde/dde_executes.h"

#include <algorithm>
#include <list>

#include "interp/run/calls/command_string.h"
#include "interp/run/run_state.h"

namespace {

struct WaitingExecute {
    HCONV conversation;
    std::string command;
    bool started = false;
    bool connected = true;
};

// In the order of arrival. A command that pumps can see later ones run and go before it ends.
std::list<WaitingExecute> g_Waiting;
UINT_PTR g_Timer = 0;

// Only while the library repeats the transaction of a finished command.
struct Answer {
    HCONV conversation;
    bool succeeded;
};
std::optional<Answer> g_Answer;

bool RunCommand(const std::string& command) {
    const Error error = ExecCommandString(command);
    g_Run.mainEval.error.statement.clear();
    return !Failed(error);
}

// A handle that the library does not know has no conversation to block.
bool IsWithAnotherProcess(HCONV conversation) {
    CONVINFO info{.cb = sizeof info};
    if (!DdeQueryConvInfo(conversation, QID_SYNC, &info)) return false;
    DWORD process = 0;
    GetWindowThreadProcessId(info.hwndPartner, &process);
    return process != GetCurrentProcessId();
}

void Reply(HCONV conversation, bool succeeded) {
    g_Answer = Answer{conversation, succeeded};
    DdeEnableCallback(g_DdeInst, conversation, EC_ENABLEALL);
    g_Answer.reset();
}

void CALLBACK RunWaitingExecutes(HWND, UINT, UINT_PTR, DWORD) {
    KillTimer(nullptr, std::exchange(g_Timer, 0));
    const auto waits = [](const WaitingExecute& execute) { return !execute.started; };
    for (auto next = std::ranges::find_if(g_Waiting, waits); next != g_Waiting.end();
         next = std::ranges::find_if(g_Waiting, waits)) {
        next->started = true;
        const bool succeeded = RunCommand(next->command);
        if (next->connected) Reply(next->conversation, succeeded);
        g_Waiting.erase(next);
    }
}

// False if there is no timer to be had.
bool RunSoon() {
    if (g_Timer == 0) g_Timer = SetTimer(nullptr, 0, 0, RunWaitingExecutes);
    return g_Timer != 0;
}

}  // namespace

std::optional<bool> ExecuteForClient(HCONV conversation, std::string command) {
    if (!IsWithAnotherProcess(conversation) || !RunSoon()) return RunCommand(command);
    g_Waiting.push_back({conversation, std::move(command)});
    return std::nullopt;
}

std::optional<bool> TakeExecuteAnswer(HCONV conversation) {
    if (!g_Answer || g_Answer->conversation != conversation) return std::nullopt;
    return std::exchange(g_Answer, std::nullopt)->succeeded;
}

void ForgetConversation(HCONV conversation) {
    for (WaitingExecute& execute : g_Waiting) {
        if (execute.conversation == conversation) execute.connected = false;
    }
}

void DropWaitingExecutes() {
    std::erase_if(g_Waiting, [](const WaitingExecute& execute) { return !execute.started; });
    for (WaitingExecute& execute : g_Waiting) execute.connected = false;
    if (g_Timer != 0) KillTimer(nullptr, std::exchange(g_Timer, 0));
}
