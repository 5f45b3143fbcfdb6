// Runs of bytes, and values that lie in them at any alignment.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

using ByteSpan = std::span<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline ByteSpan AsWritableBytes(std::span<char> text) {
    return {reinterpret_cast<uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Little-endian, like every machine that we run on.
template <typename T>
T LoadUnaligned(const void* address) {
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

template <typename T>
void StoreUnaligned(void* address, T value) {
    std::memcpy(address, &value, sizeof value);
}
