// AES (FIPS 197) on single blocks and in CBC mode. Everything works in place.
//
// Macros may keep a context in their own memory, so its layout is fixed. The round keys lie in
// it byte by byte as the standard prints them, which suits the tables and the processor alike.
#pragma once

#include <array>

#include "base/bytes.h"

constexpr size_t kAesBlockSize = 16;
using AesBlock = std::array<uint8_t, kAesBlockSize>;

struct AesKeySchedule {
    std::array<uint32_t, 64> encryptionKeys;
    std::array<uint32_t, 64> decryptionKeys;  // Those of the equivalent inverse cipher.
    int32_t rounds;

    // The functions that encrypt and decrypt rely on this.
    bool HasKey() const { return rounds == 10 || rounds == 12 || rounds == 14; }
};
static_assert(sizeof(AesKeySchedule) == 516);

// The key has 16, 24 or 32 bytes.
void AesSetKey(AesKeySchedule& context, ByteView key);

void AesEncryptBlock(const AesKeySchedule& context, std::span<uint8_t, kAesBlockSize> block);
void AesDecryptBlock(const AesKeySchedule& context, std::span<uint8_t, kAesBlockSize> block);

// The chain comes in as the initialisation vector and goes out as the last encrypted block.
void AesEncryptCbc(const AesKeySchedule& context, AesBlock& chain, ByteSpan wholeBlocks);
void AesDecryptCbc(const AesKeySchedule& context, AesBlock& chain, ByteSpan wholeBlocks);
