// A client's way to the server of one channel.
//
// It finds that server with its first call and sticks to it. So channels cannot share a binding,
// and after a failure a new one has to look again.
#pragma once

#include <string>

#include "services/ipc/rpc/rpc_protocol.h"

class RpcBinding {
public:
    // An empty address is this machine.
    RpcBinding(const std::string& address, int32_t channel);
    RpcBinding(const RpcBinding&) = delete;
    RpcBinding& operator=(const RpcBinding&) = delete;
    ~RpcBinding();

    // Whether the address was understood. If not, every call fails in this way.
    RPC_STATUS Status() const { return status_; }

    // Blocks until the server has answered.
    RPC_STATUS Call(RpcOperation operation, ByteView request, RpcBytes& reply);

private:
    RPC_CLIENT_INTERFACE interface_;
    RPC_BINDING_HANDLE handle_ = nullptr;
    RPC_STATUS status_;
};
