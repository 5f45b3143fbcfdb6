#include "services/ipc/rpc/rpc_client.h"

#include <map>
#include <memory>
#include <mutex>

#include "services/ipc/errands.h"
#include "services/ipc/rpc/rpc_binding.h"
#include "services/ipc/rpc/rpc_cipher.h"

namespace {

struct Connection {
    std::string address;
    int32_t channel;
    std::map<int32_t, std::shared_ptr<RpcBinding>> bindings;
};

struct ClientKey {
    RpcKey key;
    int32_t channel;
    RpcData data;
};

// Never held during a call, in which a macro thread may be terminated.
std::mutex g_Lock;
std::optional<Connection> g_Connection;
std::optional<ClientKey> g_Key;

// What one request needs of the above.
struct Route {
    std::shared_ptr<RpcBinding> binding;
    std::optional<ClientKey> key;
};

RPC_STATUS FindRoute(int32_t channel, Route& route) {
    const std::lock_guard lock(g_Lock);
    if (!g_Connection) return RPC_S_INVALID_BINDING;
    if (channel == kRpcDefaultChannel) channel = g_Connection->channel;
    if (g_Key && (g_Key->channel == channel || g_Key->channel == kRpcDefaultChannel)) {
        route.key = g_Key;
    }
    std::shared_ptr<RpcBinding>& known = g_Connection->bindings[channel];
    if (!known) known = std::make_shared<RpcBinding>(g_Connection->address, channel);
    route.binding = known;
    return known->Status();
}

void ForgetRoute(const Route& route) {
    const std::lock_guard lock(g_Lock);
    if (!g_Connection) return;
    std::erase_if(g_Connection->bindings,
                  [&](const auto& entry) { return entry.second == route.binding; });
}

}  // namespace

RPC_STATUS RpcConnect(int32_t channel, const std::string& address, std::string_view password,
                      RpcData data) {
    {
        const std::lock_guard lock(g_Lock);
        if (const auto key = MakeRpcKey(password)) {
            g_Key = {*key, channel, data};
        } else if (g_Key && g_Key->channel == channel) {
            g_Key.reset();
        }
        g_Connection = {address, channel};
    }
    Route route;
    return FindRoute(channel, route);
}

void RpcUnconnect(int32_t channel) {
    const std::lock_guard lock(g_Lock);
    if (g_Key && (channel == kRpcAllChannels || channel == g_Key->channel)) g_Key.reset();
    g_Connection.reset();
}

RPC_STATUS SendRpcRequest(int32_t channel, RpcRequest request, RpcReply& reply) {
    Route route;
    if (const RPC_STATUS failure = FindRoute(channel, route)) return failure;

    std::optional<RpcCipher> cipher;
    if (route.key) cipher.emplace(route.key->key).SealText(request.text);
    const bool cryptsData = cipher && route.key->data == RpcData::Encrypted;
    if (cryptsData) {
        request.code |= kRpcEncryptedData;
        cipher->Crypt(CryptDirection::Encrypt, request.data);
    }

    RPC_STATUS status = RPC_S_OK;
    RpcBytes answer;
    RunErrandsDuring(
        [&] { status = route.binding->Call(kRpcTransfer, MarshalRequest(request), answer); });
    if (status != RPC_S_OK) {
        ForgetRoute(route);
        return status;
    }
    auto received = UnmarshalReply(answer, request.replyCapacity);
    if (!received) return RPC_X_BAD_STUB_DATA;
    reply = std::move(*received);
    if (cryptsData) cipher->Crypt(CryptDirection::Decrypt, reply.data);
    return RPC_S_OK;
}
