#include "services/ipc/rpc/rpc_server.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <set>

namespace {

constexpr unsigned kMaxConcurrentCalls = 20;

// A peer can stop the server from a thread of the runtime; the rest is cleared up later.
std::atomic<bool> g_Listening = false;

RPC_STATUS AnswerWith(RPC_MESSAGE& message, ByteView bytes) {
    message.BufferLength = static_cast<unsigned>(bytes.size());
    const RPC_STATUS status = I_RpcGetBuffer(&message);
    if (status == RPC_S_OK) std::ranges::copy(bytes, static_cast<uint8_t*>(message.Buffer));
    return status;
}

RPC_STATUS Transfer(RPC_MESSAGE& message) try {
    const ByteSpan received(static_cast<uint8_t*>(message.Buffer), message.BufferLength);
    auto request = UnmarshalRequest(received);
    WipeBytes(received);
    if (!request) return RPC_X_BAD_STUB_DATA;
    return AnswerWith(message, MarshalReply(RpcServeTransfer(*request), request->replyCapacity));
} catch (const std::bad_alloc&) {
    return RPC_S_SERVER_OUT_OF_MEMORY;
}

RPC_STATUS RpcServerStop(RPC_MESSAGE& message) {
    if (!MayPeerStopServer()) return RPC_S_ACCESS_DENIED;
    if (g_Listening.exchange(false)) {
        RpcMgmtStopServerListening(nullptr);
        RpcServerUnregisterIf(message.RpcInterfaceInformation, nullptr, FALSE);
    }
    return AnswerWith(message, {});
}

// The runtime takes a fault as an exception, which runs no destructors: none is left by then.
template <RPC_STATUS (*kOperation)(RPC_MESSAGE&)>
void __RPC_STUB Stub(RPC_MESSAGE* message) {
    if (const RPC_STATUS status = kOperation(*message); status != RPC_S_OK) {
        RpcRaiseException(status);
    }
}

RPC_DISPATCH_FUNCTION g_Stubs[] = {Stub<Transfer>, Stub<RpcServerStop>};
RPC_DISPATCH_TABLE g_DispatchTable = {std::size(g_Stubs), g_Stubs};
RPC_SERVER_INTERFACE g_Interface;

struct Listener {
    int32_t channel;
    std::string endpoint;
    RPC_BINDING_VECTOR* bindings = nullptr;
};
std::optional<Listener> g_Listener;

// A process cannot give an endpoint back, so each is opened once.
RPC_STATUS OpenEndpoint(const std::string& endpoint) {
    static std::set<std::string> opened;
    if (opened.contains(endpoint)) return RPC_S_OK;
    const RPC_CSTR protocol = RpcText(kRpcProtocol);
    const RPC_STATUS status = endpoint.empty()
                                  ? RpcServerUseProtseqA(protocol, kMaxConcurrentCalls, nullptr)
                                  : RpcServerUseProtseqEpA(protocol, kMaxConcurrentCalls,
                                                           RpcText(endpoint.c_str()), nullptr);
    if (status == RPC_S_OK) opened.insert(endpoint);
    return status;
}

// The channel is made known last, so that a client who finds it is served.
RPC_STATUS Start(Listener& listener) {
    g_Interface = {sizeof g_Interface, RpcInterfaceId(listener.channel), kNdrSyntax,
                   &g_DispatchTable};
    if (const RPC_STATUS failure = OpenEndpoint(listener.endpoint)) return failure;
    if (const RPC_STATUS failure = RpcServerRegisterIf(&g_Interface, nullptr, nullptr)) {
        return failure;
    }
    if (const RPC_STATUS failure = RpcServerListen(1, kMaxConcurrentCalls, TRUE)) return failure;
    g_Listening = true;
    if (const RPC_STATUS failure = RpcServerInqBindings(&listener.bindings)) return failure;
    return RpcEpRegisterA(&g_Interface, listener.bindings, nullptr, RpcText(""));
}

}  // namespace

RPC_STATUS RpcListen(int32_t channel, const std::string& endpoint, const RpcAccess& access) {
    const bool goesOn =
        g_Listening && g_Listener->channel == channel && g_Listener->endpoint == endpoint;
    if (!goesOn) RpcUnlisten();
    OpenRpcService(access);
    if (goesOn) return RPC_S_OK;

    const RPC_STATUS status = Start(g_Listener.emplace(channel, endpoint));
    if (status != RPC_S_OK) RpcUnlisten();
    return status;
}

void RpcUnlisten() {
    if (!g_Listener) return;
    CloseRpcService();
    if (g_Listener->bindings) {
        RpcEpUnregister(&g_Interface, g_Listener->bindings, nullptr);
        RpcBindingVectorFree(&g_Listener->bindings);
    }
    if (g_Listening.exchange(false)) RpcMgmtStopServerListening(nullptr);
    RpcMgmtWaitServerListen();
    RpcServerUnregisterIf(&g_Interface, nullptr, TRUE);
    g_Listener.reset();
}
