// What the cipher tests share. Data is kept in strings, which compare and print well.
//
// Where a test calls a value "frozen", it is a result of our own ciphers that no standard
// supplies. It must never change, or what users have encrypted will no longer open.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "algorithms/crypto/processor.h"
#include "base/bytes.h"
#include "base/scoped.h"

inline const std::string kFox = "The quick brown fox";
inline const ByteView kSecret = AsBytes("secret");

inline std::string Hex(ByteView bytes) {
    std::string hex;
    for (const uint8_t byte : bytes)
        hex += {"0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 15]};
    return hex;
}

inline std::string Hex(std::string_view bytes) { return Hex(AsBytes(bytes)); }

inline std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes += std::stoi(std::string(hex.substr(i, 2)), nullptr, 16);
    return bytes;
}

// 0, 1, ... 250, 0, 1, ...: no two blocks of it are alike.
inline std::string Counting(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = i % 251;
    return bytes;
}

// Runs the checks with the processor's instructions, as far as it has them, and without.
inline void WithAndWithoutInstructions(auto check) {
    check();
    SCOPED_TRACE("portable code");
    const ScopedValue portable(g_CryptoInstructions, {});
    check();
}
