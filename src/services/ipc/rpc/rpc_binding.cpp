#include "services/ipc/rpc/rpc_binding.h"

#include <rpcndr.h>

#include <algorithm>
#include <cstdlib>

#include "platform/native/exception_guard.h"

RpcBinding::RpcBinding(const std::string& address, int32_t channel)
    : interface_{sizeof interface_, RpcInterfaceId(channel), kNdrSyntax} {
    const RPC_CSTR machine = address.empty() ? nullptr : RpcText(address.c_str());
    RPC_CSTR text = nullptr;
    status_ =
        RpcStringBindingComposeA(nullptr, RpcText(kRpcProtocol), machine, nullptr, nullptr, &text);
    if (status_ != RPC_S_OK) return;
    status_ = RpcBindingFromStringBindingA(text, &handle_);
    RpcStringFreeA(&text);
}

RpcBinding::~RpcBinding() {
    if (handle_) RpcBindingFree(&handle_);
}

// The Ndr functions report by exception, but only they know whether a failed call has left a buffer
// to be freed.
RPC_STATUS RpcBinding::Call(RpcOperation operation, ByteView request, RpcBytes& reply) {
    if (status_ != RPC_S_OK) return status_;
    if (request.size() > INT32_MAX) return RPC_S_INVALID_BOUND;

    constexpr unsigned long kFirstNdrVersion = 0x10001;
    const MIDL_STUB_DESC description{.RpcInterfaceInformation = &interface_,
                                     .pfnAllocate = std::malloc,
                                     .pfnFree = std::free,
                                     .Version = kFirstNdrVersion};
    RPC_MESSAGE message{};
    MIDL_STUB_MESSAGE stub{};
    const auto fault = RunGuarded([&] {
        NdrClientInitializeNew(&message, &stub, &description, operation);
        uint8_t* const buffer = NdrGetBuffer(&stub, static_cast<ULONG>(request.size()), handle_);
        NdrSendReceive(&stub, std::ranges::copy(request, buffer).out);
        reply = ToRpcBytes({static_cast<uint8_t*>(message.Buffer), message.BufferLength});
    });
    NdrFreeBuffer(&stub);
    if (!fault) return RPC_S_OK;
    return fault->code == kThrownException ? RPC_S_OUT_OF_MEMORY : fault->code;
}
