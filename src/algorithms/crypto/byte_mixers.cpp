#include "algorithms/crypto/byte_mixers.h"

#include <bit>

#include "algorithms/crypto/cipher_constants.h"

namespace {

// The high five and the low three bits are summed apart, with no carry between them.
constexpr uint8_t kHighBits = 0xF8, kLowBits = 0x07;

uint8_t SplitAdd(uint8_t a, uint8_t b) {
    return ((a & kHighBits) + (b & kHighBits)) | ((a + b) & kLowBits);
}

uint8_t SplitSubtract(uint8_t a, uint8_t b) {
    return ((a & kHighBits) - (b & kHighBits)) | ((a - b) & kLowBits);
}

// One direction of ScrambleTail: each byte is mixed with the plain and the scrambled one before.
struct TailChain {
    ByteView key;
    uint8_t plain;
    uint8_t scrambled;

    void Scramble(uint8_t& byte) {
        scrambled ^= plain + MixByteEnc(byte, key);
        plain = byte;
        byte = scrambled;
    }

    void Unscramble(uint8_t& byte) {
        plain = MixByteDec((byte ^ scrambled) - plain, key);
        scrambled = byte;
        byte = plain;
    }
};

// The two chains share the digest: fourteen key bytes each, and the last four as their starts.
constexpr size_t kChainKeySize = 14;

TailChain ForwardChain(ByteView digest) {
    return {digest.first(kChainKeySize), uint8_t(digest[30] ^ kTailMasks[0]),
            uint8_t(digest[31] ^ kTailMasks[1])};
}

TailChain BackwardChain(ByteView digest) {
    return {digest.subspan(kChainKeySize, kChainKeySize), uint8_t(digest[28] ^ kTailMasks[3]),
            uint8_t(digest[29] ^ kTailMasks[2])};
}

}  // namespace

uint8_t MixByteEnc(uint8_t byte, ByteView key) {
    byte = SplitAdd(byte, key[0]);
    for (const uint8_t term : key.subspan(1)) byte = SplitAdd(std::rotl(byte, 1), term);
    return byte;
}

uint8_t MixByteDec(uint8_t byte, ByteView key) {
    for (size_t i = key.size() - 1; i > 0; --i) byte = std::rotr(SplitSubtract(byte, key[i]), 1);
    return SplitSubtract(byte, key[0]);
}

void ScrambleTailEnc(ByteSpan data, const Sha256Digest& key) {
    TailChain forward = ForwardChain(key), backward = BackwardChain(key);
    for (uint8_t& byte : data) forward.Scramble(byte);
    for (size_t i = data.size(); i > 0; --i) backward.Scramble(data[i - 1]);
}

void ScrambleTailDec(ByteSpan data, const Sha256Digest& key) {
    TailChain forward = ForwardChain(key), backward = BackwardChain(key);
    for (size_t i = data.size(); i > 0; --i) backward.Unscramble(data[i - 1]);
    for (uint8_t& byte : data) forward.Unscramble(byte);
}
