// What all ciphers do with keys and other short runs of bytes.
#pragma once

#include <type_traits>

#include "base/bytes.h"

enum class CryptDirection { Decrypt, Encrypt };

// Zeroes memory in a way that the optimiser cannot drop as a store that nobody reads.
inline void WipeBytes(ByteSpan bytes) {
    if (bytes.empty()) return;
    std::memset(bytes.data(), 0, bytes.size());
    asm volatile("" : : "r"(bytes.data()) : "memory");
}

template <typename T>
requires std::is_trivially_copyable_v<T> ByteSpan BytesOf(T& object) {
    return {reinterpret_cast<uint8_t*>(&object), sizeof object};
}

// An array or struct that does not outlive its scope in memory.
template <typename T>
struct Secret : T {
    ~Secret() { WipeBytes(BytesOf<T>(*this)); }
};

// The mask has at least the length of the bytes.
inline void XorBytes(ByteSpan bytes, ByteView mask) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= mask[i];
}
