#include "algorithms/crypto/scrambler.h"

#include <algorithm>

#include "algorithms/crypto/cipher_constants.h"

namespace {

constexpr int kUsualPasses = 3;
constexpr uint8_t kFirstChangedByte = 0x08;
constexpr uint8_t kFirstByteAboveLineEnds = 0x10;

uint8_t TableEntry(size_t index) { return kScramblerTable[index % kScramblerTable.size()]; }

// Whether a pass follows the bytes that it writes; otherwise only those that it reads, or none.
bool FollowsOutput(Flags<Scramble> flags) {
    return flags.Has(Scramble::Unscramble) != flags.Has(Scramble::SelfInverse);
}

// The bits that may flip without taking the byte out of its class.
uint8_t ChangeableBits(uint8_t byte, Flags<Scramble> flags) {
    if (flags.Has(Scramble::WholeBytes)) return 0xFF;
    const bool keepLines = flags.Has(Scramble::KeepLineStructure);
    if (byte < (keepLines ? kFirstByteAboveLineEnds : kFirstChangedByte)) return 0;
    const int ascii = byte & 0x7F;
    return ascii < ' ' ? 0x07 : ascii < '@' ? 0x1F : 0x3F;
}

void StrCryptPass(ByteSpan text, uint32_t key, Flags<Scramble> flags) {
    const bool followsInput = !flags.Has(Scramble::Unscramble);
    const bool followsOutput = FollowsOutput(flags);

    if (followsOutput) std::ranges::reverse(text);
    size_t offset = key * kScramblerKeyMultiplier + text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto keyByte = static_cast<uint8_t>(key >> (i % 4 * 8));
        const uint8_t noise = TableEntry(offset + i) ^ keyByte;
        if (followsInput) offset += TableEntry(text[i]);
        text[i] ^= noise & ChangeableBits(text[i], flags);
        if (followsOutput) offset += TableEntry(text[i]);
    }
    if (followsInput) std::ranges::reverse(text);
}

void StrCryptSwap(ByteSpan text) {
    for (uint8_t& byte : text) {
        for (const auto& [one, other] : kScramblerPairs) {
            if (byte == one || byte == other) byte ^= one ^ other;
        }
    }
}

}  // namespace

void StrCryptA(ByteSpan text, uint32_t key, Flags<Scramble> flags) {
    const bool swaps = !flags.Has(Scramble::NoSwap);
    const bool otherEnd = flags.Has(Scramble::SwapAtOtherEnd);
    const int passes =
        kUsualPasses + flags.Has(Scramble::OneMorePass) - 2 * flags.Has(Scramble::TwoPassesFewer);

    if (swaps && flags.Has(Scramble::Unscramble) == otherEnd) StrCryptSwap(text);
    for (int pass = 0; pass < passes; ++pass) StrCryptPass(text, key, flags);
    if (swaps && FollowsOutput(flags) != otherEnd) StrCryptSwap(text);
}
