#include "services/ipc/rpc/rpc_service.h"

#include <chrono>
#include <mutex>
#include <new>

#include "base/ascii.h"
#include "interp/run/calls/command_string.h"
#include "interp/run/lifecycle.h"
#include "interp/run/run_state.h"
#include "services/ipc/errands.h"
#include "services/ipc/rpc/rpc_values.h"

namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_AccessLock;
std::optional<RpcAccess> g_Access;  // While the service is open.
std::atomic<bool> g_MacroRunning = false;

// Its owner is the only one to offer a command, so the queue's last result is its own.
std::timed_mutex g_CommandTurn;

std::optional<RpcAccess> CurrentAccess() {
    const std::lock_guard lock(g_AccessLock);
    return g_Access;
}

bool IsAllowed(RpcVerb verb, std::string_view name, Flags<RpcRight> rights) {
    using enum RpcRight;
    switch (verb) {
        case RpcVerb::Execute: return rights.Has(Execute);
        case RpcVerb::Read:
            return rights.Has(Read) || (rights.Has(ReadMarked) && StartsWithNoCase(name, "rpcr"));
        case RpcVerb::Write:
            return rights.Has(Write) || (rights.Has(WriteMarked) && StartsWithNoCase(name, "rpcw"));
        default: return true;
    }
}

// A plain look-up: evaluating a subscript would let a peer run code without the right to.
VarRef FindMacroVariable(std::string_view name) {
    if (name.ends_with(']')) name.remove_suffix(1);
    const bool isSubscripted = name.find('[') != name.npos;
    return g_Run.currentMacro->locals->Find(std::string(name) + (isSubscripted ? "]" : ""));
}

// On the interpreter thread.
RpcReply RpcVariableAccess(const RpcRequest& request) try {
    if (!g_MacroRunning || !HasMacroVariables()) return {kRpcNoMacro};
    if (g_Run.wakeMask & 1) SetEvent(g_WakeEvent.Get());

    const std::lock_guard againstMacroThreads(g_NameTableLock);
    const VarRef variable = FindMacroVariable(AsText(request.text));
    if (!variable) return {kRpcNotFound};
    if (request.Verb() == RpcVerb::Read) return ReadRpcValue(variable, request.replyCapacity);
    return {request.Verb() == RpcVerb::Write ? WriteRpcValue(variable, request.data) : 0};
} catch (const std::bad_alloc&) {
    return {kRpcBusy};
}

RpcReply AccessVariable(const RpcRequest& request) {
    RpcReply reply;
    switch (RunOnInterpreterThread([&] { reply = RpcVariableAccess(request); })) {
        case ErrandOutcome::Done: return reply;
        case ErrandOutcome::Closed: return {kRpcNoMacro};
        default: return {kRpcBusy};
    }
}

// Asks until there is an answer or the time is up. Most commands are done within moments, so it
// only yields at first. The service cannot close while `ask` runs.
template <typename Question>
std::optional<int32_t> Poll(Clock::time_point deadline, Question ask) {
    const auto eagerUntil = Clock::now() + std::chrono::milliseconds(20);
    while (true) {
        if (const std::lock_guard lock(g_AccessLock); const auto answer = ask()) return answer;
        if (Clock::now() >= deadline) return {};
        Sleep(Clock::now() < eagerUntil ? 0 : 1);
    }
}

std::optional<int32_t> TryToQueue(std::string_view text) {
    if (!g_Access || !g_MacroRunning) return kRpcNoMacro;
    return g_QueuedCommand.Offer(text) ? std::optional(0) : std::nullopt;
}

// A command that is still running when the service has closed is the one that closed it, and the
// interpreter is now waiting for this very request to end.
std::optional<int32_t> CommandResult() {
    if (g_QueuedCommand.IsPending()) return g_Access ? std::nullopt : std::optional(0);
    const Error error = g_QueuedCommand.LastResult();
    return error == Error::Stopped ? kRpcNoMacro : static_cast<int32_t>(error);
}

int32_t RpcInjectCommand(std::string_view text, std::chrono::milliseconds timeout) {
    constexpr size_t kLongestCommand = 255;
    if (text.size() > kLongestCommand) return kRpcRefused;

    const auto deadline = Clock::now() + timeout;
    const std::unique_lock turn(g_CommandTurn, timeout);
    if (!turn) return kRpcBusy;
    const int32_t failure = Poll(deadline, [&] { return TryToQueue(text); }).value_or(kRpcBusy);
    return failure != 0 ? failure : Poll(deadline, CommandResult).value_or(kRpcUnfinished);
}

RpcReply Dispatch(const RpcRequest& request) {
    switch (request.Verb()) {
        case RpcVerb::Execute: {
            const auto timeout = request.code >> kRpcTimeoutShift & kRpcLongestTimeoutMs;
            return {RpcInjectCommand(AsText(request.text), std::chrono::milliseconds(timeout))};
        }
        case RpcVerb::Inquire:
        case RpcVerb::Read:
        case RpcVerb::Write: return AccessVariable(request);
    }
    constexpr uint8_t kSignOfLife[6] = {'Z', 'Y', 'X'};
    const size_t size = std::min<size_t>(request.replyCapacity, sizeof kSignOfLife);
    return {kRpcUnknownVerb, ToRpcBytes({kSignOfLife, size})};
}

}  // namespace

void OpenRpcService(const RpcAccess& access) {
    if (!CurrentAccess()) OpenErrands();
    const std::lock_guard lock(g_AccessLock);
    g_Access = access;
}

void CloseRpcService() {
    if (!CurrentAccess()) return;
    CloseErrands();
    const std::lock_guard lock(g_AccessLock);
    g_Access.reset();
    g_QueuedCommand.Discard();
}

void SetRpcMacroRunning(bool running) { g_MacroRunning = running; }

RpcReply RpcServeTransfer(RpcRequest& request) {
    const auto access = CurrentAccess();
    if (!access) return {kRpcNoMacro};
    std::optional<RpcCipher> cipher(access->key);
    if (cipher && !cipher->OpenText(request.text)) return {kRpcBadPassword};
    if (!IsAllowed(request.Verb(), AsText(request.text), access->rights)) return {kRpcRefused};

    const bool cryptsData = cipher && request.code & kRpcEncryptedData;
    if (cryptsData) cipher->Crypt(CryptDirection::Decrypt, request.data);
    RpcReply reply = Dispatch(request);
    if (cryptsData && request.Verb() == RpcVerb::Read) {
        cipher->Crypt(CryptDirection::Encrypt, reply.data);
    }
    return reply;
}

// The request to stop has no room for a password.
bool MayPeerStopServer() {
    const auto access = CurrentAccess();
    return access && !access->key && access->rights.Has(RpcRight::Execute);
}
