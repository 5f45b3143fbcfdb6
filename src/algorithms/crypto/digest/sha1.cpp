/*
 * Computes SHA-1 over a message that arrives in pieces. Sha1Update compresses full blocks into the
 * five state words and keeps the remainder in the buffer; Sha1Final pads, compresses what is left
 * and returns the state as big-endian bytes. One bit count serves both as the length in the
 * padding and, through WaitingBytes, as the fill level of the buffer.
 */
#include "algorithms/crypto/digest/sha1.h"

#include <bit>

#include "algorithms/crypto/digest/message_blocks.h"

namespace {

constexpr size_t kBlockSize = 64;
constexpr int kRoundsPerStage = 20;

uint32_t StageTerm(int stage, uint32_t b, uint32_t c, uint32_t d) {
    switch (stage) {
        case 0: return (d ^ (b & (c ^ d))) + 0x5A827999;
        case 1: return (b ^ c ^ d) + 0x6ED9EBA1;
        case 2: return ((b & c) | (d & (b | c))) + 0x8F1BBCDC;
        default: return (b ^ c ^ d) + 0xCA62C1D6;
    }
}

void Sha1Transform(std::array<uint32_t, 5>& state, ByteView blocks) {
    for (; !blocks.empty(); blocks = blocks.subspan(kBlockSize)) {
        uint32_t w[16];
        auto [a, b, c, d, e] = state;
#pragma GCC unroll 80
        for (int t = 0; t < 4 * kRoundsPerStage; ++t) {
            // Sixteen words are enough for the schedule, because this slot holds word t - 16 until
            // it is replaced. At t = 16, slot 0 becomes the rotated XOR of slots 13, 8, 2 and 0.
            uint32_t& word = w[t % 16];
            word = t < 16
                       ? SwapBytes(LoadUnaligned<uint32_t>(&blocks[4 * t]))
                       : std::rotl(w[(t - 3) % 16] ^ w[(t - 8) % 16] ^ w[(t - 14) % 16] ^ word, 1);
            const uint32_t next =
                std::rotl(a, 5) + StageTerm(t / kRoundsPerStage, b, c, d) + e + word;
            e = d, d = c, c = std::rotl(b, 30), b = a, a = next;
        }
        state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d, state[4] + e};
    }
}

uint64_t BitCount(const Sha1State& context) { return std::bit_cast<uint64_t>(context.bitCount); }
size_t WaitingBytes(const Sha1State& context) { return BitCount(context) / 8 % kBlockSize; }

}  // namespace

void Sha1Init(Sha1State& context) {
    context = {.state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0}};
}

void Sha1Update(Sha1State& context, ByteView data) {
    AbsorbBlocks(context.buffer, WaitingBytes(context), data,
                 [&](ByteView blocks) { Sha1Transform(context.state, blocks); });
    // The count may grow only after AbsorbBlocks has been given the fill level, which is derived
    // from the old count.
    StoreUnaligned(&context.bitCount, BitCount(context) + uint64_t{8} * data.size());
}

Sha1Digest Sha1Final(Sha1State& context) {
    AbsorbPadding(context.buffer, WaitingBytes(context),
                  BigEndianBytes(std::array{BitCount(context)}),
                  [&](ByteView blocks) { Sha1Transform(context.state, blocks); });
    const Sha1Digest digest = BigEndianBytes(context.state);
    context = {};
    return digest;
}
