// The calling side of RPC. It is connected to one machine at a time and holds one key.
//
// Connecting does not reach the server yet; the first request for a channel looks for it. Macro
// threads may make requests too.
#pragma once

#include <string>

#include "services/ipc/rpc/rpc_protocol.h"

// As the channel of a request: the one that was connected to. As that of a key: all of them.
constexpr int32_t kRpcDefaultChannel = 0;

// For RpcUnconnect: forget the key, whichever channel it is for.
constexpr int32_t kRpcAllChannels = -1;

enum class RpcData { Encrypted, Plain };  // With a password. Names and commands are never plain.

// An empty address is this machine. Without a password, the key of another channel is kept.
RPC_STATUS RpcConnect(int32_t channel, const std::string& address, std::string_view password,
                      RpcData data);
void RpcUnconnect(int32_t channel);

// Gives the failure of the transport, if there is one. Otherwise the server has replied.
RPC_STATUS SendRpcRequest(int32_t channel, RpcRequest request, RpcReply& reply);
