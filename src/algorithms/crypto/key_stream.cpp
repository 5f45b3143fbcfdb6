#include "algorithms/crypto/key_stream.h"

#include <bit>
#include <numeric>

#include "algorithms/crypto/cipher_constants.h"

KeyStream::KeyStream(ByteView password) : password_(password), state_{kKeyStreamStart} {}

void KeyStream::Refill() { state_ = {Sha256Chain(state_, password_)}; }

uint8_t KeyStream::NextByte() {
    if (index_ == 0) Refill();
    const uint8_t byte = state_[index_];
    index_ = (index_ + 1) % state_.size();
    return byte;
}

void KeyStream::Fill(ByteSpan bytes) {
    for (uint8_t& byte : bytes) byte = NextByte();
}

void KeyStream::Mix(const std::array<uint32_t, 3>& words) {
    const auto mask = std::bit_cast<std::array<uint8_t, sizeof words>>(words);
    XorBytes(ByteSpan(state_).first(mask.size()), mask);
    index_ = 0;
}

void KeyStream::KeyedShuffle(ByteSpan permutation, ByteSpan inverse) {
    constexpr uint32_t kSmallestRange = 1 << 24;
    std::iota(permutation.begin(), permutation.end(), 0);
    for (size_t i = 0; i + 1 < permutation.size(); ++i) {
        while (range_ < kSmallestRange) {
            code_ = code_ << 8 | NextByte();
            range_ = range_ << 8 | 0xFF;
        }
        const uint32_t choices = permutation.size() - i;
        std::swap(permutation[i], permutation[i + code_ % choices]);
        code_ /= choices;
        range_ /= choices;
    }
    for (size_t i = 0; i < permutation.size(); ++i) inverse[permutation[i]] = i;
}

uint32_t KeyStream::ShuffleRemainder() { return code_ << 8 | NextByte(); }
