// The bytes that our own ciphers draw from a password, and permutations drawn from those.
//
// The stream is a hash chain: each 32 bytes are the SHA-256 of the 32 before and the password.
#pragma once

#include "algorithms/crypto/digest/sha2.h"
#include "algorithms/crypto/secrets.h"

class KeyStream {
public:
    // The password is not copied.
    explicit KeyStream(ByteView password);

    uint8_t NextByte();
    void Fill(ByteSpan bytes);

    // Makes all further bytes depend on three more words.
    void Mix(const std::array<uint32_t, 3>& words);

    // Draws a permutation of at most 256 values, and its inverse, which has the same size.
    void KeyedShuffle(ByteSpan permutation, ByteSpan inverse);

    // What the shuffles left of their bytes, topped up with one more.
    uint32_t ShuffleRemainder();

private:
    void Refill();

    ByteView password_;
    Secret<Sha256Digest> state_;
    size_t index_ = 0;  // Of the next byte; at 0 the state is used up.
    // The shuffles decode their choices arithmetically, so that no byte is wasted.
    uint32_t code_ = 0;
    uint32_t range_ = 0;
};
