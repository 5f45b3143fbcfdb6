// The Rpc built-ins. None fails for what a peer does: each leaves its result in result cell 0 and a
// status in !Error.

#include <limits>

#include "base/numbers/number_text.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/run/calls/macro_threads.h"
#include "interp/run/pump.h"
#include "interp/run/status_cells.h"
#include "services/builtins.h"
#include "services/ipc/rpc/rpc_client.h"
#include "services/ipc/rpc/rpc_server.h"
#include "services/ipc/rpc/rpc_values.h"
#include "services/system/pause.h"

namespace {

// A status that is there already, such as that of a failed transport, stays.
Error StoreResult(const Invocation& invocation, int32_t result) {
    constexpr uint32_t kNotFound = 1, kDoesNotFit = 2;
    uint32_t status = result < 0 ? -result : 0;
    if (result == kRpcNotFound) {
        status = kNotFound;
        result = 0;
    } else if (result < kRpcLowestFailure) {
        status = kDoesNotFit;
        result &= ~kRpcDoesNotFit;
    }
    ResultCells& cells = invocation.Cells();
    cells.results[0] = result;
    if (cells.oleError == 0) cells.oleError = status;
    return Error::None;
}

RpcRequest MakeRequest(RpcVerb verb, const char* text, int32_t replyCapacity = 0) {
    return {.text = ToRpcBytes(AsBytes(text)),
            .code = static_cast<uint32_t>(verb),
            .replyCapacity = replyCapacity};
}

// An empty reply with the result 0 if the transport fails.
RpcReply Send(const Invocation& invocation, int32_t channel, RpcRequest request) {
    RpcReply reply;
    const RPC_STATUS status = SendRpcRequest(channel, std::move(request), reply);
    invocation.Cells().oleError = HRESULT_FROM_WIN32(status);
    return reply;
}

// RpcListen [channel, rights, password, unused, endpoint]
Error RpcListen(Invocation& invocation) {
    if (!invocation.IsNumber(0)) return Error::BadParameters;
    if (MacroThreadContext()) return Error::NotSupported;
    const RpcAccess access{invocation.Options<RpcRight>(1), MakeRpcKey(invocation.Text(2))};
    return StoreResult(invocation, ::RpcListen(invocation.Int(0), invocation.Text(4), access));
}

// RpcUnlisten [channel]
Error RpcUnlisten(Invocation& invocation) {
    if (MacroThreadContext()) return Error::NotSupported;
    ::RpcUnlisten();
    return StoreResult(invocation, RPC_S_OK);
}

// RpcConnect [channel,] address, password [, options]
Error RpcConnect(Invocation& invocation) {
    constexpr int32_t kPlainData = 0x100;
    const bool hasChannel = !invocation.IsText(0);
    const int address = hasChannel ? 1 : 0;

    // Without a channel the options stand where the signature wants a text.
    const int32_t options = hasChannel ? invocation.Int(3) : ParseInt(invocation.Text(2));
    return StoreResult(invocation,
                       ::RpcConnect(hasChannel ? invocation.Int(0) : kRpcDefaultChannel,
                                    invocation.Text(address), invocation.Text(address + 1),
                                    options & kPlainData ? RpcData::Plain : RpcData::Encrypted));
}

// RpcUnconnect [channel]
Error RpcUnconnect(Invocation& invocation) {
    ::RpcUnconnect(invocation.Int(0));
    return StoreResult(invocation, RPC_S_OK);
}

// A text that an expression has left in a block is a string all the same, if one can hold it.
RpcBytes ValueToWire(const Invocation& invocation, int k) {
    const VectorBlock* block = invocation.Vector(k);
    if (invocation.IsText(k) &&
        (!block ||
         (!invocation.IsVariable(k) && std::strlen(invocation.Text(k)) <= kMaxStringCapacity))) {
        return TextToWire(invocation.Text(k));
    }
    return block ? BlockToWire(*block) : NumberToWire(invocation.Number(k));
}

// RpcSet name, value [, channel]
Error RpcSet(Invocation& invocation) {
    RpcRequest request = MakeRequest(RpcVerb::Write, invocation.Text(0));
    request.data = ValueToWire(invocation, 1);
    return StoreResult(invocation, Send(invocation, invocation.Int(2), std::move(request)).result);
}

double NumberOf(const RpcReply& reply, double otherwise) {
    return reply.data.size() == sizeof(double) ? LoadUnaligned<double>(reply.data.data())
                                               : otherwise;
}

// RpcGet name, variable [, channel]
// RpcGet1 variable, name [, channel]
template <int kName, int kTarget>
Error RpcGet(Invocation& invocation) {
    if (!invocation.IsVariable(kTarget)) return Error::WrongParameterType;
    const VarRef variable = invocation.Variable(kTarget);
    const RpcReply reply =
        Send(invocation, invocation.Int(2),
             MakeRequest(RpcVerb::Read, invocation.Text(kName), RpcRoom(variable)));
    if (invocation.IsNumberVariable(kTarget)) {
        invocation.SetNumber(kTarget, NumberOf(reply, std::numeric_limits<double>::quiet_NaN()));
    } else if (!reply.data.empty()) {
        if (WriteRpcValue(variable, reply.data) < 0) return StoreResult(invocation, kRpcNotFound);
        invocation.NotifyChange(kTarget);
    }
    return StoreResult(invocation, reply.result);
}

// RpcGetVal(name [, channel])
Error RpcGetVal(Invocation& invocation) {
    const RpcReply reply = Send(invocation, invocation.Int(1),
                                MakeRequest(RpcVerb::Read, invocation.Text(0), sizeof(double)));
    RETURN_IF_FAILED(StoreResult(invocation, reply.result));
    return invocation.Return(NumberOf(reply, 0));
}

// RpcExecute command [, channel, time-out]
Error RpcExecute(Invocation& invocation) {
    constexpr int32_t kDefaultTimeoutMs = 1000;
    const int32_t timeout = invocation.Int(2) != 0 ? invocation.Int(2) : kDefaultTimeoutMs;
    RpcRequest request = MakeRequest(RpcVerb::Execute, invocation.Text(0));
    request.code |= std::clamp(timeout, 0, kRpcLongestTimeoutMs) << kRpcTimeoutShift;
    const int32_t result = Send(invocation, invocation.Int(1), std::move(request)).result;
    if (result > 0) invocation.Cells().oleError = result;
    return StoreResult(invocation, result);
}

// RpcInfo string variable, name [, channel]
Error RpcInfo(Invocation& invocation) {
    constexpr int32_t kAnswerLength = 80;
    RETURN_IF_FAILED(invocation.Variable(0).GrowStringVar(kAnswerLength));
    return StoreResult(invocation,
                       Send(invocation, invocation.Int(2),
                            MakeRequest(RpcVerb::Inquire, invocation.Text(1), kAnswerLength + 1))
                           .result);
}

// RpcWait time-out [, mask]
Error RpcWait(Invocation& invocation) {
    RunState& run = *invocation.context.run;
    run.wakeMask = invocation.UInt32(1);
    const ULONGLONG end = GetTickCount64() + invocation.UInt32(0);
    const auto rest = [end] { return static_cast<double>(end) - GetTickCount64(); };
    do {
        if (WaitForWakeUp(rest())) return StoreResult(invocation, WAIT_OBJECT_0);
    } while (PumpRunMessages(kAllMessages) && run.IsMacroRunning() && rest() > 0);
    return StoreResult(invocation, WAIT_TIMEOUT);
}

void EndRpcOfRun() {
    SetRpcMacroRunning(false);
    ::RpcUnlisten();
    ::RpcUnconnect(kRpcAllChannels);
    g_Run.wakeMask = 0;
    ResetEvent(g_WakeEvent.Get());
}

constexpr Builtin kRpcBuiltins[] = {
    {Command::RpcConnect, RpcConnect},     {Command::RpcExecute, RpcExecute},
    {Command::RpcGet, RpcGet<0, 1>},       {Command::RpcGet1, RpcGet<1, 0>},
    {Command::RpcGetVal, RpcGetVal},       {Command::RpcInfo, RpcInfo},
    {Command::RpcListen, RpcListen},       {Command::RpcSet, RpcSet},
    {Command::RpcUnconnect, RpcUnconnect}, {Command::RpcUnlisten, RpcUnlisten},
    {Command::RpcWait, RpcWait},
};

}  // namespace

void RegisterRpcBuiltins() {
    RegisterBuiltins(kRpcBuiltins);
    g_Lifecycle.runStart.Add([] { SetRpcMacroRunning(g_Run.IsMacroRunning()); });
    g_Lifecycle.releaseResources.Add(EndRpcOfRun);
}
