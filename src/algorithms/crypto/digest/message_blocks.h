// What MD5, SHA-1 and SHA-2 have in common: a message arrives in pieces of any length, is
// compressed in whole blocks, and ends with a one bit, zeros and its own length.
#pragma once

#include <algorithm>
#include <array>

#include "base/bytes.h"

// Hands `compress` every whole block of the waiting bytes followed by the data, and leaves the
// rest waiting in the buffer.
template <size_t kBlockSize, typename Compress>
void AbsorbBlocks(std::array<uint8_t, kBlockSize>& buffer, size_t waiting, ByteView data,
                  Compress compress) {
    if (waiting > 0) {
        const size_t taken = std::min(data.size(), kBlockSize - waiting);
        std::ranges::copy(data.first(taken), buffer.begin() + waiting);
        if (waiting + taken < kBlockSize) return;
        compress(ByteView(buffer));
        data = data.subspan(taken);
    }
    const size_t whole = data.size() - data.size() % kBlockSize;
    if (whole > 0) compress(data.first(whole));
    std::ranges::copy(data.subspan(whole), buffer.begin());
}

template <size_t kBlockSize, typename Compress>
void AbsorbPadding(std::array<uint8_t, kBlockSize>& buffer, size_t waiting, ByteView lengthField,
                   Compress compress) {
    std::array<uint8_t, 2 * kBlockSize> end{};
    std::copy_n(buffer.begin(), waiting, end.begin());
    end[waiting] = 0x80;
    const size_t size = waiting + lengthField.size() < kBlockSize ? kBlockSize : end.size();
    std::ranges::copy(lengthField, end.begin() + (size - lengthField.size()));
    compress(ByteView(end).first(size));
}

inline uint32_t SwapBytes(uint32_t word) { return __builtin_bswap32(word); }
inline uint64_t SwapBytes(uint64_t word) { return __builtin_bswap64(word); }

template <typename Word, size_t kCount>
std::array<uint8_t, kCount * sizeof(Word)> BigEndianBytes(const std::array<Word, kCount>& words) {
    std::array<uint8_t, kCount * sizeof(Word)> bytes;
    for (size_t i = 0; i < kCount; ++i)
        StoreUnaligned(&bytes[i * sizeof(Word)], SwapBytes(words[i]));
    return bytes;
}
