// The encryption of one RPC request and its reply.
//
// The text comes first. It is padded with zeros, which prove the password to the server, ends in a
// time stamp, and travels as characters none of which is a NUL. Its first encrypted block is then
// the vector for the data in both directions.
#pragma once

#include "algorithms/crypto/aes/aes.h"
#include "algorithms/crypto/key_derivation.h"
#include "services/ipc/rpc/rpc_protocol.h"

using RpcKey = Secret<DerivedKey>;

// No key for an empty password.
std::optional<RpcKey> MakeRpcKey(std::string_view password);

class RpcCipher {
public:
    explicit RpcCipher(const RpcKey& key) : key_(key) {}

    void SealText(RpcBytes& text);

    // False unless the text was sealed with this key.
    [[nodiscard]] bool OpenText(RpcBytes& text);

    void Crypt(CryptDirection direction, ByteSpan data) const;

private:
    RpcKey key_;
    AesBlock vector_{};
};
