// What an RPC request does to the running macro, and who may ask for it.
//
// Requests arrive on threads of the RPC runtime, which never touch the interpreter's state: a
// variable is read or written as an errand (errands.h), and a command goes through g_QueuedCommand.
#pragma once

#include "base/flags.h"
#include "services/ipc/rpc/rpc_cipher.h"

enum class RpcRight : uint32_t {
    Read = 0x01,
    Write = 0x02,
    Execute = 0x04,
    ReadMarked = 0x10,   // Only names that begin with "rpcr".
    WriteMarked = 0x20,  // Only names that begin with "rpcw".
};
DECLARE_FLAGS(RpcRight);

struct RpcAccess {
    Flags<RpcRight> rights;
    std::optional<RpcKey> key;
};

// For the interpreter thread. Opening again only changes the terms. Closing ends the requests that
// are waiting, and from then on all are turned away, with or without a password.
void OpenRpcService(const RpcAccess& access);
void CloseRpcService();

// A command string can start the server while no macro runs. Requests then have to fail.
void SetRpcMacroRunning(bool running);

// For the threads of the RPC runtime.
RpcReply RpcServeTransfer(RpcRequest& request);
bool MayPeerStopServer();
