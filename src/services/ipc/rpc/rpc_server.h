// Offers the RPC service (rpc_service.h) on a named pipe, for one channel at a time.
#pragma once

#include <string>

#include "services/ipc/rpc/rpc_service.h"

// An empty endpoint lets the system choose a pipe. Asked for the channel and endpoint that it
// already serves, the server only changes its terms, and its clients stay connected.
RPC_STATUS RpcListen(int32_t channel, const std::string& endpoint, const RpcAccess& access);

// Returns when the last request has been answered.
void RpcUnlisten();
