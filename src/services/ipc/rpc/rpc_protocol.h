// The RPC interface between two interpreters, and the form of its messages on the wire.
//
// The stubs are written by hand. They speak what an IDL compiler would make of:
//
//     [uuid(a024da2b-5d83-448c-8f4a-b1a5xxxxxxxx), version(1.0)] interface Quodra {
//         long RpcTransfer([in, string] char* text, [in] long code,
//                          [in] long length, [in, size_is(length)] byte data[],
//                          [in] long capacity, [out] long* replyLength,
//                          [out, size_is(capacity), length_is(*replyLength)] byte reply[]);
//         void RpcServerStop();
//     }
//
// The last four bytes of the identifier are the channel, so each channel is an interface of its own
// and the endpoint mapper tells a client which process serves it.
#pragma once

#include "platform/win32.h"

#include <rpc.h>

#include <optional>
#include <string>
#include <vector>

#include "algorithms/crypto/secrets.h"

constexpr char kRpcProtocol[] = "ncacn_np";

// The RPC functions take their texts unsigned and writable, though they only read them.
inline RPC_CSTR RpcText(const char* text) {
    return reinterpret_cast<RPC_CSTR>(const_cast<char*>(text));
}

RPC_SYNTAX_IDENTIFIER RpcInterfaceId(int32_t channel);
extern const RPC_SYNTAX_IDENTIFIER kNdrSyntax;

enum RpcOperation : unsigned { kRpcTransfer, kRpcServerStop };

// The low byte of a request's code.
enum class RpcVerb : uint8_t { Execute = 'E', Inquire = 'I', Read = 'R', Write = 'W' };

// The time-out of an Execute begins at the same bit.
constexpr uint32_t kRpcEncryptedData = 0x100;
constexpr int kRpcTimeoutShift = 8;
constexpr int32_t kRpcLongestTimeoutMs = 0xFFFF;

// The results that are neither a size nor the error code of a command.
enum RpcResult : int32_t {
    kRpcNotFound = -1,
    kRpcUnfinished = -1,  // The command is still waiting or running.
    kRpcBusy = -2,
    kRpcRefused = -3,
    kRpcNoMacro = -4,
    kRpcBadPassword = -4,
    kRpcLowestFailure = -5,
    kRpcUnknownVerb = 7,
};

// Beside a size: the value and the room for it do not go together.
constexpr uint32_t kRpcDoesNotFit = 0x80000000;

// Whatever crosses may be a secret, so it is wiped before its memory goes back.
template <typename T>
struct WipingAllocator : std::allocator<T> {
    void deallocate(T* memory, size_t count) {
        WipeBytes({reinterpret_cast<uint8_t*>(memory), count * sizeof(T)});
        std::allocator<T>::deallocate(memory, count);
    }
};
using RpcBytes = std::vector<uint8_t, WipingAllocator<uint8_t>>;

inline RpcBytes ToRpcBytes(ByteView bytes) { return {bytes.begin(), bytes.end()}; }

struct RpcRequest {
    RpcBytes text;  // The name or the command, without a NUL.
    uint32_t code = 0;
    RpcBytes data;
    int32_t replyCapacity = 0;

    RpcVerb Verb() const { return static_cast<RpcVerb>(code & UINT8_MAX); }
};

struct RpcReply {
    int32_t result = 0;
    RpcBytes data;  // No more than the request has room for.
};

RpcBytes MarshalRequest(const RpcRequest& request);
RpcBytes MarshalReply(const RpcReply& reply, int32_t capacity);

// Nothing for a message that is cut short, or whose sizes are negative or contradict each other.
std::optional<RpcRequest> UnmarshalRequest(ByteView message);
std::optional<RpcReply> UnmarshalReply(ByteView message, int32_t capacity);
